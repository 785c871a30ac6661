/*
 * Holds the quiz content as two static tables and hands them out as spans without copying. A row's
 * next names the screen that follows, so the links, not the row order, decide the path: Form4 to
 * Form13 and then Form14, Form16 to Form25 and then Form26. The question screens keep references
 * to these rows, which must therefore outlive them.
 */
#include "questions.h"

namespace quiz {

namespace {

// Number 1 is special to the question screen: it starts the countdown and resets the score. The
// right option counts from 1: in row 4 it is 3, which makes Vitamin A the answer. A new row needs
// a screen name of its own, and the row before it has to point there.
const LevelOneRow kLevelOne[] = {
    {1, "Form4", "What is the Capital of Sikkim?", {"Gangtok", "Shimla", "Kulu"}, 1, "Form5", 18, true, true},
    {2, "Form5", "Where is the Salt Lake Satdium?", {"Cochin", "Calcutta", "Chennai"}, 2, "Form6", 18, false, false},
    {3, "Form6", "Which country is called a boot, because of its shape?", {"Argentina", "Italy", "Norway"}, 2,
     "Form7", 18, false, false},
    {4, "Form7", "A deficiency of which vitamin would result in poor night-vision?",
     {"Vitamin B", "Vitamin C", "Vitamin A"}, 3, "Form8", 18, false, true},
    {5, "Form8", "Who built the Grand Trunk Road?", {"Sher Shah Suri", "Akbar", "Aurangzeb"}, 1, "Form9", 18, false,
     false},
    {6, "Form9", "By what process are hydrogen molecules liberated from water?",
     {"Photosynthesis", "Electrolyte", "Electrolysis"}, 3, "Form10", 18, false, false},
    {7, "Form10", "When and where was the first Indian railway service started?",
     {"1853. From Bombay to Thana (now called Thane).", "1853. From Bombay to Goa.",
      "1850. From Bombay to Thana(now called Thane)."},
     1, "Form11", 18, false, false},
    {8, "Form11", "Where are electric locomotives being built in India?", {"Durgapur", "Ranchi", "Chittaranjan"}, 3,
     "Form12", 18, false, false},
    {9, "Form12", "What whitish powder results from the action of chlorine on slaked lime?",
     {"Salt", "Bleaching powder or chloride of lime", "None"}, 2, "Form13", 13.5, false, false},
    {10, "Form13", "Which is the national flower of France?", {"Rose", "Lily", "Lotus"}, 2, "Form14", 18, false,
     false},
};

// Answers are compared exactly with what is typed, so they are in capitals as the level's
// instructions ask, and the dots and the blank in R.K. NARAYAN count.
const LevelTwoRow kLevelTwo[] = {
    {1, "Form16", "Who was the founder of Indian National Congress?", "ALLAN OCTAVIAN HUME", "Form17"},
    {2, "Form17", "What is the currency of Bangladesh?", "TAKKA", "Form18"},
    {3, "Form18", "Who was the author of the book The Guide?", "R.K. NARAYAN", "Form19"},
    {4, "Form19", "Of which country lacrosse the national game?", "CANADA", "Form20"},
    {5, "Form20", "Which city of Rajasthan is called the 'Lake City'?", "UDAIPUR", "Form21"},
    {6, "Form21", "Which insects live in an apiary?", "BEES", "Form22"},
    {7, "Form22", "Who discovered the Laws of Electrolysis?", "MICHAEL FARADAY", "Form23"},
    {8, "Form23", "In which play of William Shakespeare is the ghost of a king seen on the ramparts of a castle?",
     "HAMLET", "Form24"},
    {9, "Form24", "Kanpur is on the bank of which river?", "GANGA", "Form25"},
    {10, "Form25", "In which city of India is the Char Minar monument?", "HYDERABAD", "Form26"},
};

}  // namespace

std::span<const LevelOneRow> levelOneQuestions() { return kLevelOne; }
std::span<const LevelTwoRow> levelTwoQuestions() { return kLevelTwo; }

}  // namespace quiz
