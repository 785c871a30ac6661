/*
 * Holds the foods in a constant table and answers look-ups by scanning it from the top; what it
 * hands out points into that table and stays valid throughout the run.
 */
#include "foodmenu.h"

#include <array>
#include <cstring>

namespace menu {

namespace {
// Look-ups go by name alone, so of two equal names only the upper one would be found.
constexpr std::array<Food, 15> kFoods{{
    {"Breakfast", "Sandwich", 20},
    {"Breakfast", "Fruit Juice", 25},
    {"Breakfast", "Tea", 5},
    {"Breakfast", "Coffee", 8},
    {"Breakfast", "Samosa", 10},
    {"Lunch", "Fish Curry", 35},
    {"Lunch", "Fried Rice", 30},
    {"Lunch", "Plain Rice", 25},
    {"Lunch", "Chicken Curry", 45},
    {"Lunch", "Mutton Masala", 45},
    {"Dinner", "Tandori Chicken", 65},
    {"Dinner", "Roti", 15},
    {"Dinner", "Chilly Chicken", 50},
    {"Dinner", "Chicken Soup", 35},
    {"Dinner", "Mutton Khasa", 45},
}};
}  // namespace

std::span<const Food> foodMenu() { return kFoods; }

const Food* findFood(const QString& text) {
  for (const Food& f : kFoods)
    if (text == QLatin1String(f.name)) return &f;
  return nullptr;
}

QStringList foodsOf(const char* meal) {
  // Stays empty when no row carries that meal.
  QStringList out;
  for (const Food& f : kFoods)
    if (std::strcmp(f.meal, meal) == 0) out << QString::fromLatin1(f.name);
  return out;
}

}  // namespace menu
