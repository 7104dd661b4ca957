/*
 * Keeps undo and redo as one row of before and after snapshots, with applied_ as the border
 * between done and undone steps. Record, Undo and Redo leave in current_ the document they ended
 * on, and the next Record compares against it, so a caller has to take over the document that Undo
 * or Redo returns.
 */
#include "history/ImageHistory.h"

void ImageHistory::Reset(const ImageDocument &now)
{
    steps_.clear();
    applied_ = 0;
    current_ = now;
}

bool ImageHistory::Record(const ImageDocument &now, const StepDescription &description)
{
    if (now.image == current_.image) {
        current_ = now;
        return false;
    }
    Step step;
    step.description = description;
    step.imageBefore = current_.image;
    step.imageAfter = now.image;
    if (now.baseline != current_.baseline) {
        step.baselineBefore = current_.baseline;
        step.baselineAfter = now.baseline;
    }
    if (now.fileName != current_.fileName) {
        step.fileNameBefore = current_.fileName;
        step.fileNameAfter = now.fileName;
    }
    // Drops the undone steps: with 5 steps and applied_ at 3, steps 3 and 4 go and the new step
    // becomes index 3.
    steps_.resize(applied_, Step{});
    steps_.push_back(std::move(step));
    while (steps_.size() > static_cast<size_t>(MaxSteps))
        steps_.pop_front();
    applied_ = steps_.size();
    current_ = now;
    return true;
}

std::optional<StepDescription> ImageHistory::UndoStep() const
{
    if (!CanUndo())
        return std::nullopt;
    return steps_[applied_ - 1].description;
}

std::optional<StepDescription> ImageHistory::RedoStep() const
{
    if (!CanRedo())
        return std::nullopt;
    return steps_[applied_].description;
}

std::optional<ImageDocument> ImageHistory::Undo(const ImageDocument &now)
{
    if (!CanUndo())
        return std::nullopt;
    // With applied_ at 3 this takes back steps_[2] and leaves 2; Redo then reads steps_[2] and
    // returns to 3.
    const Step &step = steps_[--applied_];
    ImageDocument result = now;
    result.image = step.imageBefore;
    if (step.baselineBefore)
        result.baseline = *step.baselineBefore;
    if (step.fileNameBefore)
        result.fileName = *step.fileNameBefore;
    current_ = result;
    return result;
}

std::optional<ImageDocument> ImageHistory::Redo(const ImageDocument &now)
{
    if (!CanRedo())
        return std::nullopt;
    const Step &step = steps_[applied_++];
    ImageDocument result = now;
    result.image = step.imageAfter;
    if (step.baselineAfter)
        result.baseline = *step.baselineAfter;
    if (step.fileNameAfter)
        result.fileName = *step.fileNameAfter;
    current_ = result;
    return result;
}
