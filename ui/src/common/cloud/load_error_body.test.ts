import { describe, expect, it } from 'vitest';
import { load_error_body } from './load_error_boundary';

const NO_ANSWER = "Vantorix didn't answer. Try again in a moment.";

describe('load_error_body', () => {
  it.each<[string, unknown, string]>([
    ['the reason after the wrapper, without the stack', new Error('Uncaught Error: Folder not found\n    at handler (x.js:1)'), 'Folder not found'],
    ['the backend error form', new Error('[Request 1] Server Error Uncaught ConvexError: Not allowed\nat y'), 'Not allowed'],
    ['the last wrapper', new Error('Uncaught Error: outer Uncaught Error: inner'), 'inner'],
    ['a plain message', new Error('Network down'), 'Network down'],
    ['an empty message', new Error(''), NO_ANSWER],
    ['a wrapper and nothing else', new Error('Uncaught Error: \nstack'), NO_ANSWER],
    ['a text thrown as it is', 'Quota exceeded', 'Quota exceeded'],
    ['something that is no error', { code: 7 }, NO_ANSWER],
  ])('%s', (_, error, body) => {
    expect(load_error_body(error)).toBe(body);
  });
});
