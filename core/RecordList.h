#pragma once
// One global list of records in display order, with an index from record
// number to record. Records live in their own allocations, so a reference to
// a record stays valid while other records are added or removed.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T>
class RecordList {
public:
    static constexpr int IndexSize = 50000;

    int Count() const { return static_cast<int>(nodes_.size()); }
    bool Empty() const { return nodes_.empty(); }

    // Record at display position pos (0-based).
    T& At(int pos) { return *nodes_.at(static_cast<std::size_t>(pos)); }
    const T& At(int pos) const { return *nodes_.at(static_cast<std::size_t>(pos)); }

    // The record with number no, or nullptr when no such record is in the list.
    T* ByNo(int no) const
    {
        if (no < 1 || no > IndexSize) return nullptr;
        T* rec = index_[static_cast<std::size_t>(no)];
        return (rec != nullptr && rec->No == no) ? rec : nullptr;
    }
    bool Has(int no) const { return ByNo(no) != nullptr; }

    // Display position (0-based) of record number no, or -1.
    int PosOf(int no) const
    {
        for (int i = 0; i < Count(); ++i)
            if (nodes_[static_cast<std::size_t>(i)]->No == no) return i;
        return -1;
    }

    void Clear()
    {
        nodes_.clear();
        std::fill(index_.begin(), index_.end(), nullptr);
    }

    // Appends a copy at the tail; the caller re-indexes.
    T& Append(const T& rec)
    {
        nodes_.push_back(std::make_unique<T>(rec));
        return *nodes_.back();
    }

    // Appends a copy at the tail and indexes it, as Append and Reindex would
    // leave an index that was up to date before: the last record of a number wins.
    T& AppendIndexed(const T& rec)
    {
        T& added = Append(rec);
        if (added.No >= 1 && added.No <= IndexSize) index_[static_cast<std::size_t>(added.No)] = &added;
        return added;
    }

    void EraseAt(int pos) { nodes_.erase(nodes_.begin() + CheckedPos(pos)); }

    // Rebuilds the index; a number outside 1..IndexSize is kept in the list but never indexed.
    void Reindex()
    {
        ++rebuilds_;
        std::fill(index_.begin(), index_.end(), nullptr);
        for (auto& n : nodes_)
            if (n->No >= 1 && n->No <= IndexSize) index_[static_cast<std::size_t>(n->No)] = n.get();
    }

    // How often the whole index was rebuilt: a bulk operation must not do it per record.
    std::int64_t IndexRebuilds() const { return rebuilds_; }

    void RenumberRecNo()
    {
        int k = 0;
        for (auto& n : nodes_) n->RecNo = ++k;
    }

    // Stable order by "less": equal records keep their order, as the exchange passes do.
    template <class Less>
    void StableSort(Less less)
    {
        std::stable_sort(nodes_.begin(), nodes_.end(),
                         [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return less(*a, *b); });
    }

    // Moves the record at pos to newPos, shifting the ones between.
    void Move(int pos, int newPos)
    {
        auto node = std::move(nodes_.at(static_cast<std::size_t>(CheckedPos(pos))));
        nodes_.erase(nodes_.begin() + pos);
        nodes_.insert(nodes_.begin() + std::clamp(newPos, 0, Count()), std::move(node));
    }

    // Iteration over the records in display order.
    template <class It, class R>
    struct Iter {
        It it;
        R& operator*() const { return **it; }
        R* operator->() const { return it->get(); }
        Iter& operator++()
        {
            ++it;
            return *this;
        }
        bool operator!=(const Iter& o) const { return it != o.it; }
        bool operator==(const Iter& o) const { return it == o.it; }
    };
    using iterator = Iter<typename std::vector<std::unique_ptr<T>>::iterator, T>;
    using const_iterator = Iter<typename std::vector<std::unique_ptr<T>>::const_iterator, const T>;
    iterator begin() { return {nodes_.begin()}; }
    iterator end() { return {nodes_.end()}; }
    const_iterator begin() const { return {nodes_.begin()}; }
    const_iterator end() const { return {nodes_.end()}; }

private:
    int CheckedPos(int pos) const
    {
        if (pos < 0 || pos >= Count()) throw std::out_of_range("list position out of range");
        return pos;
    }

    std::vector<std::unique_ptr<T>> nodes_;
    std::vector<T*> index_ = std::vector<T*>(IndexSize + 1, nullptr);
    std::int64_t rebuilds_ = 0;
};
