"""Interface layout pieces shared by the generators: rectangles and the interface object."""


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    """A box of `size` at `pos` from one anchor point of the parent."""
    return {"type": "RectLayout", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    """The parent's whole box."""
    return {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def ui(name, r, comps=None, children=None, active=None):
    """An interface object: its rectangle first, then its other components."""
    o = {"name": name}
    if active is not None: o["active"] = active
    o["components"] = [r] + (comps or [])
    if children: o["children"] = children
    return o
