/*
 * imageRecords returns the records set with setImageRecords or, when none are set, a
 * function-static PlainRecordBytes; passing null goes back to that default.
 */
#include "image/RecordBytes.h"

#include "image/PlainRecordBytes.h"

namespace {

RecordBytes* installed = nullptr;

RecordBytes& defaultRecords()
{
    static PlainRecordBytes records;
    return records;
}

} // namespace

RecordBytes& imageRecords()
{
    return installed ? *installed : defaultRecords();
}

void setImageRecords(RecordBytes* records)
{
    installed = records;
}
