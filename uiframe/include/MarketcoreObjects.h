// The trade-side objects of Marketcore that the environment keeps as plain pointers. They are outside
// the counted family: each offers one virtual operation, Release, which the release sequence calls once.
// Marketcore's classes derive from these (or complete them here).
#pragma once

class CTransOperGetter {
 public:
  // Deletes the trade transport object it holds and forgets it.
  virtual void Release() = 0;

 protected:
  ~CTransOperGetter() = default;
};

class CQuoteOperGetter {
 public:
  // Destroys the quote transport object it holds and forgets it.
  virtual void Release() = 0;

 protected:
  ~CQuoteOperGetter() = default;
};

class CTradeCoperation {
 public:
  // Destroys the process-wide instance and clears it.
  virtual void Release() = 0;

 protected:
  ~CTradeCoperation() = default;
};
