// Undo and redo: the documents before and after every change, whole (each
// change makes a new document; the earlier ones are never changed).
export class history {
  constructor(doc) {
    this.reset(doc);
  }
  reset(doc) {
    this.past = [];
    this.future = [];
    this.current = doc;
    this.saved = doc;
  }
  push(doc) {
    this.past.push(this.current);
    this.current = doc;
    this.future = [];
  }
  undo() {
    if (!this.past.length) return false;
    this.future.push(this.current);
    this.current = this.past.pop();
    return true;
  }
  redo() {
    if (!this.future.length) return false;
    this.past.push(this.current);
    this.current = this.future.pop();
    return true;
  }
  get dirty() {
    return this.current !== this.saved;
  }
  markSaved() {
    this.saved = this.current;
  }
}
