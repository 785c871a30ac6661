#pragma once
// The answer pictures: fixed settings of the program, relative to the working
// directory and read from disk at each answer, with the size each is drawn
// at (the placeholder of a missing one takes that size).
#include <QSize>

namespace quiz {

struct PictureSetting {
  const char* path;
  QSize size;
};

inline constexpr PictureSetting kLevelOneRight{"project\\correct.bmp", {128, 139}};
inline constexpr PictureSetting kLevelOneWrong{"project\\incorrect.bmp", {126, 139}};
inline constexpr PictureSetting kLevelTwoRight{"project\\cor.bmp", {103, 152}};
inline constexpr PictureSetting kLevelTwoWrong{"project\\incor.bmp", {103, 152}};

}  // namespace quiz
