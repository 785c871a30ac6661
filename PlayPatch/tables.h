#pragma once
// The game's fixed content: where the butterflies sit, the puzzle's pieces,
// the fruit and vegetable names, and the tables quiz.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace tallytots {

inline constexpr const char* kPlayPatch = "Play Patch";
inline constexpr const char* kNumberNook = "Number Nook";
inline constexpr quint32 kWindowBackground = 0x80000009;

// The butterflies of the counting screen, by index (left, top in twips).
inline constexpr std::array<QPoint, 16> kButterflies{{
    {4680, 2040}, {600, 1920}, {480, 3840}, {5280, 4080}, {3000, 3720}, {6960, 1440}, {9600, 2400}, {7200, 3120},
    {840, 5280}, {9600, 4320}, {2760, 5520}, {2760, 2040}, {7680, 5040}, {480, 6840}, {5160, 5640}, {3840, 6960}}};

// The puzzle's pieces, Image2 to Image10. The right ones are cut from the
// drawing and put it together again at their target places.
struct Piece {
  bool right;
  QSize size;      // twips; the width never changes
  QPoint reveal;   // left, top after the reveal
  QPoint target;   // left, top after a click on a right piece
  const char* decoy;  // the decoy's own picture
};
inline constexpr std::array<Piece, 9> kPieces{{
    {true, {3060, 2205}, {120, 1440}, {400, 2600}, nullptr},
    {true, {3060, 1380}, {6840, 7080}, {360, 4790}, nullptr},
    {true, {1800, 1005}, {8640, 600}, {4100, 1600}, nullptr},
    {true, {1905, 1635}, {3480, 6840}, {3400, 2610}, nullptr},
    {true, {4200, 2085}, {7920, 3600}, {3400, 4200}, nullptr},
    {true, {1845, 1635}, {7080, 1080}, {5315, 2560}, nullptr},
    {false, {1920, 2130}, {10200, 6480}, {}, ":/tallytots/decoy1.png"},
    {false, {990, 1440}, {10440, 1680}, {}, ":/tallytots/decoy2.png"},
    {false, {1230, 1470}, {720, 7080}, {}, ":/tallytots/decoy3.png"},
}};

// The whole drawing as it stands on the puzzle screen, and the pixel where
// its top left lies once the right pieces have put it together again.
inline constexpr QRect kDrawing{1800, 2520, 7230, 4740};
inline constexpr QPoint kAssembledAt{24, 107};

// Where each piece lies in the drawing, in pixels of the drawing.
QRect pieceRegion(const Piece& piece);

// The fruit and vegetable screen: a picture, the label that receives its
// name, and where both stand.
struct Produce {
  const char* picture;
  const char* shows;  // what assistive tools say of the picture
  QRect at;
  int label;  // LabelN
  QRect labelAt;
};
inline constexpr std::array<Produce, 11> kProduce{{
    {"strawberries", "Strawberries", {120, 3600, 1965, 2115}, 3, {240, 3240, 1335, 375}},
    {"grapes", "A bunch of grapes", {2400, 3480, 1035, 1605}, 12, {2400, 3000, 1095, 495}},
    {"lemon", "Lemon slices", {3720, 4680, 855, 1260}, 2, {3000, 5640, 915, 480}},
    {"pumpkin", "Two pumpkins", {9960, 5520, 1965, 1575}, 9, {8400, 5880, 1455, 495}},
    {"pineapple", "Pineapples", {0, 5760, 3015, 2340}, 5, {3120, 7440, 2535, 495}},
    {"tomato", "A tomato", {5040, 2760, 1965, 2040}, 6, {4680, 2880, 1095, 495}},
    {"radish", "A radish", {8640, 3960, 1230, 1725}, 8, {7680, 5280, 1215, 495}},
    {"corn", "A corn cob", {7080, 2760, 1575, 2430}, 11, {8760, 3240, 1095, 615}},
    {"guava", "A guava", {10080, 3120, 1785, 2010}, 7, {10200, 2640, 1455, 495}},
    {"watermelon", "A watermelon slice", {6600, 6720, 2100, 1395}, 10, {7560, 6480, 1695, 495}},
    {"brinjal", "A brinjal", {4920, 5040, 1545, 2295}, 4, {4080, 6840, 975, 615}},
}};

// The list's names in order, and the label each right one goes into (0: wrong).
struct Name {
  const char* text;
  int label;
};
inline constexpr std::array<Name, 19> kNames{{
    {"Potato", 0}, {"Cabbage", 0}, {"Lemon", 2}, {"Berries", 3}, {"Brinjal", 4}, {"Carrot", 0}, {"Tomato", 6},
    {"Apple", 0}, {"Grapes", 12}, {"Pineapple", 5}, {"Corn", 11}, {"Raddish", 8}, {"Papaya", 0}, {"Guava", 7},
    {"Orange", 0}, {"Watermelon", 10}, {"Sugarcane", 0}, {"Pumpkin", 9}, {"Onion", 0}}};

// The tables quiz: a question, its three boxes, the right one and the verdict label.
struct Question {
  int label;  // LabelN
  const char* text;
  int top;
  std::array<const char*, 3> answers;
  std::array<int, 3> widths;
  int right;  // 0, 1 or 2
  int verdict;  // LabelN
};
inline constexpr std::array<Question, 4> kQuestions{{
    {12, "5 x 5 = ", 1320, {"30", "25", "20"}, {855, 855, 975}, 1, 16},
    {13, "9 x 8 =", 2040, {"72", "70", "63"}, {855, 855, 1215}, 0, 17},
    {14, "3 x 5 =", 2640, {"20", "15", "25"}, {855, 855, 1215}, 1, 18},
    {15, "4 x 7 =", 3240, {"28", "20", "21"}, {855, 855, 855}, 0, 19},
}};
inline constexpr std::array<int, 3> kAnswerLefts{4200, 5160, 6120};
inline constexpr std::array<int, 10> kRowTops{960, 1680, 2400, 3120, 3840, 4560, 5280, 6120, 6840, 7680};
inline constexpr std::array<const char*, 9> kTables{"Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
                                                    "Ten"};

}  // namespace tallytots
