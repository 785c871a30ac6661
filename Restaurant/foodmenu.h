#pragma once
// The hotel's fixed catalogue: fifteen foods in three meals, priced in whole
// rupees. Names are compared exactly.
#include <QString>
#include <QStringList>
#include <span>

namespace menu {

struct Food {
  const char* meal;
  const char* name;
  int price;
};

// In listing order, which is also the order of the price look-up.
std::span<const Food> foodMenu();
// The first food whose name equals text exactly, or nullptr.
const Food* findFood(const QString& text);
// The five foods of a meal, in listing order.
QStringList foodsOf(const char* meal);

}  // namespace menu
