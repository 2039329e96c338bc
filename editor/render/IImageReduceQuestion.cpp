/*
 * Keeps one process-wide pointer, null at first; setting another replaces it without deleting the
 * object it named.
 */
#include "render/IImageReduceQuestion.h"

namespace kem::render
{
namespace
{
IImageReduceQuestion* imageReduceQuestion = nullptr;
} // namespace

void setImageReduceQuestion(IImageReduceQuestion* question)
{
    imageReduceQuestion = question;
}

IImageReduceQuestion* getImageReduceQuestion()
{
    return imageReduceQuestion;
}
} // namespace kem::render
