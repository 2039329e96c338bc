/*
 * Keeps key-value pairs in a binary search tree of separately allocated nodes that the map owns.
 * insert descends to a free child slot, links a new node there and lets rebalanceAfterInsert
 * recolour and rotate; remove rotates a node downwards until it can be unlinked. Both rely on the
 * parent links, which Iterator also climbs to visit keys in ascending order. Rotations relink
 * nodes without moving them, so a Node pointer stays valid until its own key is removed or the map
 * is cleared.
 */
#pragma once

#include "core/kemTypes.h"

namespace kem::core
{
// Ordered map, red-black balanced on insertion. Removal does not recolour:
// lookups stay correct, only the balance may degrade.
template <class KeyType, class ValueType> class map
{
public:
    class Node
    {
    public:
        Node(const KeyType& k, const ValueType& v) : Key(k), Value(v) {}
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
        // A new node starts red, which leaves the number of black nodes on each path unchanged;
        // only a red parent then needs repair.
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
        // The successor is the leftmost node of the right subtree or, without one, the first
        // ancestor reached from its left side. Climbing past the root gives null, which is the end
        // position. The step reads the current node, so advance before removing that node.
        Iterator& operator++()
        {
            if (!Cur)
                return *this;
            if (Cur->RightChild)
            {
                Cur = leftmost(Cur->RightChild);
                return *this;
            }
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
    map(const map&) = delete;
    map& operator=(const map&) = delete;
    ~map() { clear(); }

    // A key that is already present keeps its old value and the answer is false; use find and
    // setValue to replace it.
    bool insert(const KeyType& key, const ValueType& value)
    {
        Node* parent = nullptr;
        // slot is the address of the pointer to fill, so an empty tree and either child side need
        // no separate cases when the node is linked.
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

    // Keys are compared with < alone; two keys count as equal when neither is less than the other.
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
        Node* p = find(key);
        if (!p)
            return false;
        // Rotate the node down until it has no right child, then let its left
        // child take its place.
        while (p->RightChild)
            rotateLeft(p);
        // With no right child left, the left subtree can move up whole without breaking the key
        // order.
        Node* left = p->LeftChild;
        if (left)
            left->Parent = p->Parent;
        replaceInParent(p, left);
        delete p;
        --Size;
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
    static void deleteSubtree(Node* n)
    {
        if (!n)
            return;
        deleteSubtree(n->LeftChild);
        deleteSubtree(n->RightChild);
        delete n;
    }

    // Redirects only the downward link; callers set the replacement's Parent themselves.
    void replaceInParent(Node* old, Node* replacement)
    {
        if (!old->Parent)
            Root = replacement;
        else if (old->Parent->LeftChild == old)
            old->Parent->LeftChild = replacement;
        else
            old->Parent->RightChild = replacement;
    }

    // Lifts the right child above p, which must have one. That child's left subtree holds keys
    // between the two, so it becomes p's right subtree and the order is kept.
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

    // Repairs a red node under a red parent, working upwards from x. The two branches mirror each
    // other.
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
                    // With a red uncle, recolouring is enough: both sides gain a black node and
                    // the grandparent gives up its own. The grandparent, now red, may clash with
                    // its own parent, so the loop goes on from there.
                    parent->IsRed = false;
                    uncle->IsRed = false;
                    grand->IsRed = true;
                    x = grand;
                    continue;
                }
                if (x == parent->RightChild)
                {
                    // An inner grandchild is first turned into an outer one. Inserting 3, 1, 2
                    // finds 2 to the right of 1; this rotation makes the chain 3, 2, 1, and the
                    // rotation at 3 below then puts 2 on top with 1 and 3 as its children.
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
        // Recolouring can carry red up to the root; turning it black adds one black node to every
        // path alike.
        Root->IsRed = false;
    }

    Node* Root = nullptr;
    u32 Size = 0;
};
} // namespace kem::core
