"""Shared pieces of the content generators: where output goes and how it is written."""
