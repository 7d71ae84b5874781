#pragma once
// One step of an ability table: the value at this step and the crystals paid to reach it.

namespace rs {

template <typename T>
class UpgradeLevel {
public:
    UpgradeLevel(T value, int price) : _value(value), _price(price) {}
    T GetValue() const { return _value; }
    int GetPrice() const { return _price; }
    friend bool operator==(const UpgradeLevel&, const UpgradeLevel&) = default;

private:
    T _value;
    int _price;
};

}  // namespace rs
