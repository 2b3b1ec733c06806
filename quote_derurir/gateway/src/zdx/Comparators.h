#pragma once
// Field comparators of the snapshot extension block: true when a record and
// its base differ in one field.
#include <cstring>

namespace domestic_derurir {

// Scalars compare by value: doubles as IEEE numbers (+0 equals -0, a NaN
// never equals anything).
template <class Record, class T>
class MemberComparator {
public:
    explicit MemberComparator(T Record::*field) : field_(field) {}
    bool operator()(const Record& a, const Record& b) const { return !(a.*field_ == b.*field_); }

private:
    T Record::*field_;
};

// Arrays compare byte by byte over their whole width.
template <class Record, class E, int N>
class MemberArrayComparator {
public:
    explicit MemberArrayComparator(E (Record::*field)[N]) : field_(field) {}
    bool operator()(const Record& a, const Record& b) const {
        return std::memcmp(a.*field_, b.*field_, sizeof(E) * N) != 0;
    }

private:
    E (Record::*field_)[N];
};

} // namespace domestic_derurir
