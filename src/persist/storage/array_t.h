#pragma once
// array_t: a fixed-length array whose element set reports a change.
// Every set through set() or operator[] stores the value and then calls
// `chgob` (also when the value did not change). native() is the plain
// storage; reads and writes through it call nothing (record readers fill
// arrays through it).
// Threading: that of its owner (file records: main thread).
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {

template <class T>
class array_t {
  public:
    // Assignable element handle: `arr[i] = v` goes through set().
    class ref {
      public:
        ref(array_t& a, int i) : a_(a), i_(i) {}
        operator T() const { return a_.get(i_); }
        ref& operator=(const T& v) {
            a_.set(i_, v);
            return *this;
        }
        ref& operator=(const ref& o) { return *this = T(o); }

      private:
        array_t& a_;
        int i_;
    };

    explicit array_t(size_t length, std::function<void()> onChange = {}, T fill = T{})
        : chgob(std::move(onChange)), datas(length, fill) {}

    int Length() const { return int(datas.size()); }

    T get(int i) const { return datas[Index(i)]; }
    void set(int i, const T& v) {
        datas[Index(i)] = v;
        if (chgob) chgob();
    }
    T operator[](int i) const { return get(i); }
    ref operator[](int i) { return ref(*this, i); }

    std::vector<T>& native() { return datas; }
    const std::vector<T>& native() const { return datas; }

    // Called after every element set; may be empty.
    std::function<void()> chgob;

  private:
    size_t Index(int i) const {
        if (i < 0 || size_t(i) >= datas.size())
            throw std::out_of_range("array_t index " + std::to_string(i) + " outside length " +
                                    std::to_string(datas.size()));
        return size_t(i);
    }
    std::vector<T> datas;
};

}  // namespace qv
