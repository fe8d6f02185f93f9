import { describe, expect, it } from 'vitest';
import { history_commit, history_push, history_redo, history_replace, history_undo, new_history } from './edit_history';
import { new_screenshot_document } from './screenshot_document';

const documents = Array.from({ length: 205 }, (_, i) => new_screenshot_document(i + 1, 1));

describe('edit history', () => {
  it('pushes, undoes and redoes one step at a time and forgets the future on a new change', () => {
    let history = new_history(documents[0]!);
    history = history_push(history_push(history, documents[1]!), documents[2]!);
    history = history_undo(history_undo(history));
    expect(history.present).toBe(documents[0]);
    expect(history.future).toEqual([documents[1], documents[2]]);
    history = history_redo(history);
    expect(history.present).toBe(documents[1]);
    history = history_push(history, documents[3]!);
    expect(history.future).toEqual([]);
    expect(history.past).toEqual([documents[0], documents[1]]);
    expect(history_undo(new_history(documents[0]!)).present).toBe(documents[0]);
    expect(history_redo(history)).toBe(history);
  });

  it('records a whole gesture as one step, and nothing for a gesture that changed nothing', () => {
    const start = new_history(documents[0]!);
    const during = history_replace(history_replace(start, documents[1]!), documents[2]!);
    expect(during.past).toEqual([]);
    const done = history_commit(during, documents[0]!);
    expect(done.past).toEqual([documents[0]]);
    expect(done.present).toBe(documents[2]);
    expect(history_commit(start, documents[0]!)).toBe(start);
    expect(history_push(start, documents[0]!)).toBe(start);
  });

  it('keeps the last 200 steps', () => {
    let history = new_history(documents[0]!);
    for (const document of documents.slice(1)) history = history_push(history, document);
    expect(history.past).toHaveLength(200);
    expect(history.past[0]).toBe(documents[4]);
  });
});
