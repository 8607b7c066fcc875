#pragma once
// Copying a data set's structure, and unless asked not to its rows, into an in-memory data set.
#include "DataSet.h"

#include <functional>

using TOnAddFieldEvent = std::function<void(TDataSet& target)>;
using TOnBeforeInsertDataEvent = std::function<bool(TDataSet& source, TDataSet& target)>;
using TOnActionDataSetEvent = std::function<void(TDataSet& source, TDataSet& target)>;

class TDataSetCommons
{
public:
    // Nothing happens unless the source is open. OnAddField may add field definitions after the copied ones;
    // OnBeforeInsert answering false skips a row; OnActionDataSet runs after each row's values are copied (by
    // position). The source ends on the record it was on, the target on its first.
    static void CloneDataSet(TDataSet& ASource, TDataSet& ATarget, const TOnAddFieldEvent& OnAddField = nullptr,
                             const TOnBeforeInsertDataEvent& OnBeforeInsert = nullptr,
                             const TOnActionDataSetEvent& OnActionDataSet = nullptr, bool semDados = false);
};
