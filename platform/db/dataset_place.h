#pragma once
// Where a dataset stands, noted so it can be opened again there: a new
// connection closes every dataset, and the windows must show what they
// showed.

#include <string>

#include "platform/db/value.h"

namespace db {

class Dataset;

class DatasetPlace {
public:
    // Notes whether `dataset` is open and its current row: the row's key
    // (`keyField`, or else the field the dataset's generator fills) or,
    // without one, the row's number. Throws Error when the key cannot be read.
    explicit DatasetPlace(Dataset& dataset, std::string keyField = {});

    Dataset& dataset() const { return *m_dataset; }
    bool wasOpen() const { return m_open; }
    // Opens the dataset again when it was open (nothing when it is open
    // already) and stands on its row: the one with the key, where it still
    // exists; else the row of that number, or the last. Nothing when it was
    // closed. Throws Error when the dataset cannot be opened.
    void returnTo() const;

private:
    Dataset* m_dataset;
    bool m_open = false;
    std::string m_keyField;
    Value m_key;
    long m_row = -1;
};

}  // namespace db
