#!/usr/bin/env bash
# Names that say what they hold (run after move_rooms.py, from the top of the tree).
set -euo pipefail
files=$(git grep -l -E 'PrintedPiece|FixedPieces|fixed_pieces|askPort|BatchMachine|pieces->fixed|FixedPiecesTest' -- src tests bench || true)
sed -i -E 's/\bPrintedPiece\b/RecordedPiece/g; s/\bFixedPieces\b/RecordedPieces/g; s/fixed_pieces(\.hpp|_test)/recorded_pieces\1/g;
  s/\baskPort\b/chooseBlockSize/g; s/\bBatchMachine\b/BatchContext/g; s/pieces->fixed\./pieces->recorded./g' $files
sed -i -E 's/^(  RecordedPieces<count> )fixed;/\1recorded;/' src/paper/coupon.hpp
git mv src/paper/fixed_pieces.hpp src/paper/recorded_pieces.hpp
[ -f tests/paper/fixed_pieces_test.cpp ] && git mv tests/paper/fixed_pieces_test.cpp tests/paper/recorded_pieces_test.cpp
git grep -n -E 'PrintedPiece|FixedPieces|fixed_pieces|askPort|BatchMachine|\bfixed\b' -- src tests bench | grep -v 'std::fixed' || true
