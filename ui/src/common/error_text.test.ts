import { describe, expect, it } from 'vitest';
import { backend_error_text, backend_failure_text, error_text } from './error_text';

class ConvexError extends Error {
  override name = 'ConvexError';
  constructor(readonly data: unknown) {
    super('[Request ID: 1] Server Error');
  }
}

describe('error_text', () => {
  it.each<[string, unknown, string]>([
    ['a core sentence unchanged', 'Stop the recording first', 'Stop the recording first'],
    ['an empty sentence unchanged', '', ''],
    ['an error message', new TypeError('Failed to fetch'), 'Failed to fetch'],
    ['the fallback for a plain object', { message: 'not an error' }, 'Fallback'],
    ['the fallback for null', null, 'Fallback'],
    ['the fallback for a number', 42, 'Fallback'],
  ])('gives %s', (_case, error, text) => {
    expect(error_text(error, 'Fallback')).toBe(text);
  });

  it('falls back to a general sentence when the caller gives none', () => {
    expect(error_text(undefined)).toBe('Something went wrong');
  });
});

describe('backend_error_text', () => {
  it.each<[string, unknown, string]>([
    ['the trimmed text of string data', new ConvexError('  Video not found  '), 'Video not found'],
    ['the trimmed message of object data', new ConvexError({ message: ' No access ' }), 'No access'],
    ['the fallback for blank string data', new ConvexError('   '), 'Fallback'],
    ['the fallback for a blank message', new ConvexError({ message: ' ' }), 'Fallback'],
    ['the fallback for a message that is not text', new ConvexError({ message: 7 }), 'Fallback'],
    ['the fallback for data without a message', new ConvexError({ code: 'x' }), 'Fallback'],
    ['the fallback for a transport error', new TypeError('Failed to fetch'), 'Fallback'],
    ['the fallback for a plain string', 'boom', 'Fallback'],
  ])('gives %s', (_case, error, text) => {
    expect(backend_error_text(error, 'Fallback')).toBe(text);
  });
});

describe('backend_failure_text', () => {
  const decorated = (message: string) => `[CONVEX M(screenshots:remove)] ${message}\n  Called by client`;
  it.each<[string, string, unknown, string]>([
    ['the data text before the message', decorated('[Request ID: 9] Server Error'), ' Screenshot not found ', 'Screenshot not found'],
    ['the data message', decorated('[Request ID: 9] Server Error'), { message: 'No access', code: 3 }, 'No access'],
    [
      'the thrown sentence without request id, stack and decoration',
      decorated('[Request ID: 9] Server Error\nUncaught Error: You cannot share this screenshot\n    at handler (../convex/screenshots.ts:12:9)'),
      undefined,
      'You cannot share this screenshot',
    ],
    ['the first line of a message without a thrown error', decorated('[Request ID: ab12] Server Error\nmore detail'), undefined, 'Server Error'],
    ['the message when blank data says nothing', decorated('Uncaught Error: Too many links'), '  ', 'Too many links'],
    ['the message when the data is a number', 'Connection lost while action was in flight', 42, 'Connection lost while action was in flight'],
    ['the fallback for a message of nothing but decoration', decorated('Uncaught Error:  '), undefined, 'Fallback'],
  ])('gives %s', (_case, message, data, text) => {
    expect(backend_failure_text(message, data, 'Fallback')).toBe(text);
  });
});
