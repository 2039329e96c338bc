/*
 * Stores unique keys in a binary search tree that uses only operator< on them, so lookups,
 * insertions and removals take logarithmic time. Insertion and removal first do the plain tree
 * change, then repair two rules: no red node has a red parent, and every path from a node down to
 * an empty place passes equally many black nodes. Rotations relink nodes through their Parent
 * pointers, which the iterator also climbs to walk in key order without a stack. The map owns its
 * nodes and frees them in remove and clear.
 */
#pragma once

#include "core/kemTypes.h"

namespace kem::core
{
// Ordered map, a red-black tree kept balanced by insertion and removal alike.
// A node keeps its address while its key stays in the map.
template <class KeyType, class ValueType> class map
{
public:
    class Node
    {
    public:
        Node(const KeyType& k, const ValueType& v) : Key(k), Value(v) {}
        // Read-only, since a node's place in the tree depends on its key; values may change
        // freely.
        const KeyType& getKey() const { return Key; }
        ValueType& getValue() { return Value; }
        const ValueType& getValue() const { return Value; }
        void setValue(const ValueType& v) { Value = v; }

        // The tree's shape, for walking it and checking its balance.
        const Node* getLeftChild() const { return LeftChild; }
        const Node* getRightChild() const { return RightChild; }
        const Node* getParent() const { return Parent; }
        bool isRed() const { return IsRed; }

    private:
        friend class map;
        Node* LeftChild = nullptr;
        Node* RightChild = nullptr;
        Node* Parent = nullptr;
        KeyType Key;
        ValueType Value;
        // A new node starts red because that leaves the black count of every path unchanged; only
        // a red parent above it then needs repair.
        bool IsRed = true;
    };

    // In-order (ascending key) iteration.
    class Iterator
    {
    public:
        Iterator() = default;
        explicit Iterator(Node* root) : Cur(leftmost(root)) {}
        bool atEnd() const { return Cur == nullptr; }
        Node* getNode() const { return Cur; }
        Node* operator->() const { return Cur; }
        Node& operator*() const { return *Cur; }
        Iterator& operator++()
        {
            if (!Cur)
                return *this;
            // With a right subtree, the next key is that subtree's smallest.
            if (Cur->RightChild)
            {
                Cur = leftmost(Cur->RightChild);
                return *this;
            }
            // Otherwise climb until arriving from a left child: that ancestor is the next key.
            // With 20 over 10 and 30, stepping from 10 gives 20, while from 30 the climb passes 20
            // and ends at null.
            Node* child = Cur;
            Cur = Cur->Parent;
            while (Cur && Cur->RightChild == child)
            {
                child = Cur;
                Cur = Cur->Parent;
            }
            return *this;
        }
        bool operator!=(const Iterator& other) const { return Cur != other.Cur; }
        bool operator==(const Iterator& other) const { return Cur == other.Cur; }

    private:
        static Node* leftmost(Node* n)
        {
            while (n && n->LeftChild)
                n = n->LeftChild;
            return n;
        }
        Node* Cur = nullptr;
    };

    map() = default;
    // Nodes are owned through raw pointers, so a memberwise copy would free them twice.
    map(const map&) = delete;
    map& operator=(const map&) = delete;
    ~map() { clear(); }

    // A key already present keeps its old value, and the answer is false.
    bool insert(const KeyType& key, const ValueType& value)
    {
        Node* parent = nullptr;
        // Points at the link to fill, be it Root or a child link, so the empty tree needs no
        // special case.
        Node** slot = &Root;
        while (*slot)
        {
            parent = *slot;
            if (key < parent->Key)
                slot = &parent->LeftChild;
            else if (parent->Key < key)
                slot = &parent->RightChild;
            else
                return false;
        }
        Node* node = new Node(key, value);
        node->Parent = parent;
        *slot = node;
        ++Size;
        rebalanceAfterInsert(node);
        return true;
    }

    Node* find(const KeyType& key) const
    {
        Node* n = Root;
        while (n)
        {
            if (key < n->Key)
                n = n->LeftChild;
            else if (n->Key < key)
                n = n->RightChild;
            else
                return n;
        }
        return nullptr;
    }

    bool remove(const KeyType& key)
    {
        Node* gone = find(key);
        if (!gone)
            return false;
        // The node that leaves its place in the tree: the one removed, or, when
        // that has two children, its successor, which then takes over the
        // removed node's place and colour. Nodes are relinked, never copied,
        // so that nodes found earlier stay valid.
        Node* moved = gone;
        // Colour of the node that leaves its place, since that decides whether paths lose a black
        // node.
        bool blackLeft = !moved->IsRed;
        Node* filler = nullptr; // takes the place `moved` leaves; may be null
        Node* fillerParent = nullptr;
        if (!gone->LeftChild || !gone->RightChild)
        {
            filler = gone->LeftChild ? gone->LeftChild : gone->RightChild;
            fillerParent = gone->Parent;
            transplant(gone, filler);
        }
        else
        {
            // The successor has no left child, so at most its right child must fill the gap.
            moved = leftmost(gone->RightChild);
            blackLeft = !moved->IsRed;
            filler = moved->RightChild;
            // Here the successor is the right child itself and keeps its own right subtree; after
            // the move it is the filler's parent, as gone is about to be deleted.
            if (moved->Parent == gone)
                fillerParent = moved;
            else
            {
                fillerParent = moved->Parent;
                transplant(moved, filler);
                moved->RightChild = gone->RightChild;
                moved->RightChild->Parent = moved;
            }
            transplant(gone, moved);
            moved->LeftChild = gone->LeftChild;
            moved->LeftChild->Parent = moved;
            // Taking over the colour keeps the black count at this place, so the only possible
            // loss is where the successor came from. That is why its colour was read before this
            // line.
            moved->IsRed = gone->IsRed;
        }
        delete gone;
        --Size;
        // Losing a red node changes no black count and needs no repair.
        if (blackLeft)
            rebalanceAfterRemove(filler, fillerParent);
        return true;
    }

    void clear()
    {
        deleteSubtree(Root);
        Root = nullptr;
        Size = 0;
    }

    u32 size() const { return Size; }
    bool empty() const { return Root == nullptr; }
    Iterator getIterator() const { return Iterator(Root); }
    Iterator begin() const { return Iterator(Root); }
    Iterator end() const { return Iterator(); }
    Node* getRoot() const { return Root; }

private:
    // Children go before their node, whose links are needed to reach them.
    static void deleteSubtree(Node* n)
    {
        if (!n)
            return;
        deleteSubtree(n->LeftChild);
        deleteSubtree(n->RightChild);
        delete n;
    }

    static Node* leftmost(Node* n)
    {
        while (n->LeftChild)
            n = n->LeftChild;
        return n;
    }

    static bool isBlack(const Node* n) { return !n || !n->IsRed; }

    // Puts replacement (may be null) where old hangs; old's own links stay.
    void transplant(Node* old, Node* replacement)
    {
        replaceInParent(old, replacement);
        if (replacement)
            replacement->Parent = old->Parent;
    }

    // Reads old->Parent, so callers must run it before changing that link.
    void replaceInParent(Node* old, Node* replacement)
    {
        if (!old->Parent)
            Root = replacement;
        else if (old->Parent->LeftChild == old)
            old->Parent->LeftChild = replacement;
        else
            old->Parent->RightChild = replacement;
    }

    // Lifts p's right child into p's place and makes p its left child. The lifted node's former
    // left subtree holds keys between the two and becomes p's right subtree, so key order stays. p
    // must have a right child.
    void rotateLeft(Node* p)
    {
        Node* right = p->RightChild;
        p->RightChild = right->LeftChild;
        if (right->LeftChild)
            right->LeftChild->Parent = p;
        right->Parent = p->Parent;
        replaceInParent(p, right);
        right->LeftChild = p;
        p->Parent = right;
    }

    void rotateRight(Node* p)
    {
        Node* left = p->LeftChild;
        p->LeftChild = left->RightChild;
        if (left->RightChild)
            left->RightChild->Parent = p;
        left->Parent = p->Parent;
        replaceInParent(p, left);
        left->RightChild = p;
        p->Parent = left;
    }

    // x is red and may have a red parent; each round either cures that or moves it two levels up.
    // Inserting 10, 20, 30 puts 30 under red 20 with no uncle: 20 turns black, 10 red, and
    // rotating 10 left leaves 20 on top of red 10 and 30.
    void rebalanceAfterInsert(Node* x)
    {
        while (x != Root && x->Parent->IsRed)
        {
            Node* parent = x->Parent;
            Node* grand = parent->Parent; // exists: a red parent is never the root
            if (parent == grand->LeftChild)
            {
                Node* uncle = grand->RightChild;
                if (uncle && uncle->IsRed)
                {
                    // Parent and uncle pass their red up to the grandparent, which keeps black
                    // counts equal but may clash higher up. Adding 40 to black 20 over red 10 and
                    // 30 blackens 10 and 30, and 20 is turned back to black as root.
                    parent->IsRed = false;
                    uncle->IsRed = false;
                    grand->IsRed = true;
                    x = grand;
                    continue;
                }
                if (x == parent->RightChild)
                {
                    // An inner grandchild is first rotated outward, since the final rotation cures
                    // only a straight line. The old parent becomes x, so parent must be fetched
                    // again.
                    x = parent;
                    rotateLeft(x);
                    parent = x->Parent;
                }
                parent->IsRed = false;
                grand->IsRed = true;
                rotateRight(grand);
            }
            else
            {
                // Mirror image of the branch above, with left and right exchanged.
                Node* uncle = grand->LeftChild;
                if (uncle && uncle->IsRed)
                {
                    parent->IsRed = false;
                    uncle->IsRed = false;
                    grand->IsRed = true;
                    x = grand;
                    continue;
                }
                if (x == parent->LeftChild)
                {
                    x = parent;
                    rotateRight(x);
                    parent = x->Parent;
                }
                parent->IsRed = false;
                grand->IsRed = true;
                rotateLeft(grand);
            }
        }
        // Recolouring may have reddened the root; blackening it adds one to every path alike.
        Root->IsRed = false;
    }

    // x (may be null, under parent) stands where a black node left: every
    // path through x has one black node too few. Textbook red-black removal
    // fix-up; the sibling exists, as its side has at least one black node.
    void rebalanceAfterRemove(Node* x, Node* parent)
    {
        // Parent is passed along because x may be null and then has no link of its own. A red x
        // ends the loop at once, as painting it black below supplies the missing node.
        while (x != Root && isBlack(x))
        {
            if (x == parent->LeftChild)
            {
                Node* sibling = parent->RightChild;
                // A red sibling is rotated above parent first, so that x gets a black sibling,
                // which the cases below require.
                if (sibling->IsRed)
                {
                    sibling->IsRed = false;
                    parent->IsRed = true;
                    rotateLeft(parent);
                    sibling = parent->RightChild;
                }
                if (isBlack(sibling->LeftChild) && isBlack(sibling->RightChild))
                {
                    // With no red nephew, reddening the sibling takes one black from its side too.
                    // Both sides now agree, and the shortage moves up to parent.
                    sibling->IsRed = true;
                    x = parent;
                    parent = x->Parent;
                    continue;
                }
                // Only the nephew nearer x is red; this rotation turns it into the sibling with a
                // red child on the far side, as the last step needs.
                if (isBlack(sibling->RightChild))
                {
                    sibling->LeftChild->IsRed = false;
                    sibling->IsRed = true;
                    rotateRight(sibling);
                    sibling = parent->RightChild;
                }
                // The sibling takes parent's place and colour, and parent turns black on x's side
                // to supply the missing node. Removing 10 from black 20, 10 and 30 with red 40
                // leaves 30 on top of black 20 and 40.
                sibling->IsRed = parent->IsRed;
                parent->IsRed = false;
                sibling->RightChild->IsRed = false;
                rotateLeft(parent);
            }
            else
            {
                Node* sibling = parent->LeftChild;
                if (sibling->IsRed)
                {
                    sibling->IsRed = false;
                    parent->IsRed = true;
                    rotateRight(parent);
                    sibling = parent->LeftChild;
                }
                if (isBlack(sibling->LeftChild) && isBlack(sibling->RightChild))
                {
                    sibling->IsRed = true;
                    x = parent;
                    parent = x->Parent;
                    continue;
                }
                if (isBlack(sibling->LeftChild))
                {
                    sibling->RightChild->IsRed = false;
                    sibling->IsRed = true;
                    rotateLeft(sibling);
                    sibling = parent->LeftChild;
                }
                sibling->IsRed = parent->IsRed;
                parent->IsRed = false;
                sibling->LeftChild->IsRed = false;
                rotateRight(parent);
            }
            // The shortage is cured, so this ends the loop.
            x = Root;
        }
        // x is null here only when the last node was removed.
        if (x)
            x->IsRed = false;
    }

    Node* Root = nullptr;
    u32 Size = 0;
};
} // namespace kem::core
