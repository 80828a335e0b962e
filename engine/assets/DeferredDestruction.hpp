#pragma once
// Owners removed from a registry while one of its calls into them runs (an
// asset's update or an add-on's update that unregisters itself) live on
// until the outermost such call has returned, so that no object is
// destroyed under its own running member function.

#include <memory>
#include <vector>

namespace sorv {

template <class T> class DeferredDestruction
{
public:
    // Marks a call into the registry's objects for as long as it lives.
    class Call
    {
    public:
        explicit Call(DeferredDestruction& owner) : m_owner(owner) { ++m_owner.m_depth; }
        ~Call()
        {
            if (--m_owner.m_depth == 0 && !m_owner.m_retired.empty())
            {
                // A destructor that removes more objects now destroys them at once.
                std::vector<std::unique_ptr<T>> retired;
                retired.swap(m_owner.m_retired);
            }
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        DeferredDestruction& m_owner;
    };

    // Destroys the object now, or after the outermost call when one runs.
    void retire(std::unique_ptr<T> object)
    {
        if (m_depth > 0)
        {
            m_retired.push_back(std::move(object));
        }
    }

private:
    int m_depth = 0;
    std::vector<std::unique_ptr<T>> m_retired;
};

} // namespace sorv
