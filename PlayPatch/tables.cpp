/*
 * Finds where a puzzle piece lies in the drawing by shifting its target rectangle back by
 * kAssembledAt.
 */
#include "tables.h"

#include "design.h"

namespace tallytots {

QRect pieceRegion(const Piece& piece) {
  const QRect placed = deskset::twipsToPixels(QRect(piece.target, piece.size));
  return placed.translated(-kAssembledAt);
}

}  // namespace tallytots
