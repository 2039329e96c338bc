/*
 * Holds one unowned pointer, null until set, shared by all callers.
 */
#include "publish/IUploadUi.h"

namespace kem::publish
{
namespace
{
IUploadUi* uploadUi = nullptr;
} // namespace

void setUploadUi(IUploadUi* ui)
{
    uploadUi = ui;
}

IUploadUi* getUploadUi()
{
    return uploadUi;
}
} // namespace kem::publish
