#pragma once

#include <functional>

// A part of a window that most windows never show (a record sub-grid, a detail grid, date
// edits), made when it is first used: through ->, or where a pointer to it is taken. made()
// and ifMade() look at it without making it.
template <class T>
class LazyPart
{
public:
    LazyPart() = default;
    LazyPart(const LazyPart &) = delete;
    LazyPart &operator=(const LazyPart &) = delete;

    void setMaker(std::function<T *()> make) { m_make = std::move(make); }

    T *get() const
    {
        if (!m_part && m_make)
            m_part = m_make();
        return m_part;
    }
    T *operator->() const { return get(); }
    operator T *() const { return get(); }

    bool made() const { return m_part != nullptr; }
    T *ifMade() const { return m_part; }

private:
    std::function<T *()> m_make;
    mutable T *m_part = nullptr; // a child of the window: it goes with the window
};
