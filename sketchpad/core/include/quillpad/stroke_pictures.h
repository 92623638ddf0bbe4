#pragma once
// The picture of a list of stored strokes, kept so that a repaint paints
// only what changed: the strokes are painted by the record rules onto a
// transparent picture, and a new list that shares the first strokes of the
// one painted last repaints only where the strokes that differ can reach,
// from the newest checkpoint below them. Checkpoints are pictures of the
// first strokes up to some count, taken as strokes pile up; a few are kept,
// so an undo never paints every stroke again, the ninth in a row neither.
//
// Lists are told apart by fingerprints: chain[i] fingerprints strokes
// 0..i, so two lists whose chain agrees at i share their first i + 1 strokes.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

#include "quillpad/stroke.h"

namespace quillpad {

class StrokePictures {
  public:
    // Painting, in points of strokes, above the newest checkpoint before
    // another is taken, and how many are kept.
    static constexpr std::size_t kCheckpointWork = 40'000;
    static constexpr std::size_t kMaxCheckpoints = 4;

    // A transparent picture of `size`, of no stroke.
    explicit StrokePictures(QSize size);

    const QImage& Picture() const { return picture_; }
    // How many strokes the picture holds, and their chain.
    std::size_t Count() const { return chain_.size(); }
    const std::vector<std::uint64_t>& Chain() const { return chain_; }

    // Brings the picture to `list` painted by the record rules onto a
    // transparent picture (chain and areas as the list's, see above;
    // areas[i] from RecordArea) and answers where its pixels changed.
    QRegion Show(const std::vector<StrokeRecord>& list, const std::vector<std::uint64_t>& chain,
                 const std::vector<QRect>& areas);

    // The strokes the checkpoints hold, oldest first.
    std::vector<std::size_t> CheckpointCounts() const;

  private:
    struct Checkpoint {
        std::size_t count = 0;
        std::uint64_t chain = 0;  // the list's chain at count - 1
        QImage picture;
    };

    // The newest checkpoint holding the first strokes of a list of `chain`,
    // at most `limit` of them; null for none.
    const Checkpoint* Below(const std::vector<std::uint64_t>& chain, std::size_t limit) const;
    void MaybeTakeCheckpoint(const std::vector<StrokeRecord>& list);

    QImage picture_;
    std::vector<std::uint64_t> chain_;
    std::vector<QRect> areas_;
    std::vector<Checkpoint> checkpoints_;
};

}  // namespace quillpad
