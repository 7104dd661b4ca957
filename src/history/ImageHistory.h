#pragma once

#include "history/StepDescription.h"
#include "model/MemoryImage.h"

#include <QString>

#include <deque>
#include <optional>

// What an undo or redo puts back: the image, and with it the baseline and the
// file name when the step changed them (an Open, a read from the radio).
struct ImageDocument {
    MemoryImage image;
    MemoryImage baseline;
    QString fileName;

    bool operator==(const ImageDocument &) const = default;
};

// Undo and redo over the whole image, as snapshots of the 4096 bytes. A step
// is recorded after each change that reached the image; undoing it gives back
// the image as it was before, redoing it the image after. The newest MaxSteps
// steps are kept.
class ImageHistory {
public:
    static constexpr int MaxSteps = 300;

    // Forgets every step; `now` is where the history starts.
    void Reset(const ImageDocument &now);

    // `now` is the document after a change. When its image differs from the
    // one the history last saw, a step is added (and every step that could
    // be redone is dropped); otherwise nothing is added, and a new baseline or
    // file name (a Save As) is only taken note of. Returns whether a step was
    // added.
    bool Record(const ImageDocument &now, const StepDescription &description);

    bool CanUndo() const { return applied_ > 0; }
    bool CanRedo() const { return applied_ < steps_.size(); }
    int UndoCount() const { return static_cast<int>(applied_); }
    int RedoCount() const { return static_cast<int>(steps_.size() - applied_); }
    // The step the next Undo or Redo would take back or do again.
    std::optional<StepDescription> UndoStep() const;
    std::optional<StepDescription> RedoStep() const;

    // The document `now` with the last step taken back, or done again: the
    // image always, the baseline and the file name only where the step
    // changed them. nullopt when there is no such step.
    std::optional<ImageDocument> Undo(const ImageDocument &now);
    std::optional<ImageDocument> Redo(const ImageDocument &now);

    // The document as the history last saw it.
    const ImageDocument &Current() const { return current_; }

private:
    struct Step {
        StepDescription description;
        MemoryImage imageBefore, imageAfter;
        // Only for a step that changed them.
        std::optional<MemoryImage> baselineBefore, baselineAfter;
        std::optional<QString> fileNameBefore, fileNameAfter;
    };

    std::deque<Step> steps_;
    size_t applied_ = 0; // steps_[0 .. applied_) are done
    ImageDocument current_;
};
