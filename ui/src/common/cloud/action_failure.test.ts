import { describe, expect, it } from 'vitest';
import { action_failure_text } from './action_failure';

describe('the action runner\'s failure sentence', () => {
  it.each<[string, unknown, string]>([
    ['the backend\'s own sentence, cut to 500', Object.assign(new Error('[Request ID: 1] Server Error'), { data: `Stale. ${'x'.repeat(600)}` }), `Stale. ${'x'.repeat(493)}`],
    ['a failed fetch, in any case', new TypeError('FAILED TO FETCH'), 'The connection was interrupted. Check your connection and try again.'],
    ['a fetch that failed in node', new Error('fetch failed: ECONNRESET'), 'The connection was interrupted. Check your connection and try again.'],
    ['a storage credentials error', new Error('Uncaught Error: SignatureDoesNotMatch: bad key'), 'The app could not reach its private media storage. Ask the app owner to check its setup, then try again.'],
    ['an uncaught error line', new Error('[Request] Uncaught ConvexError:  Round changed\n    at advance'), 'Round changed'],
    ['a programming error', new Error('TypeError: x is undefined'), 'This action could not be completed. Refresh the page and try again.'],
    ['a server error', new Error('[Request ID: 9] Server Error'), 'This action could not be completed. Refresh the page and try again.'],
    ['nothing at all', null, 'This action could not be completed. Refresh the page and try again.'],
    ['blank data', Object.assign(new Error('Not allowed\nmore'), { data: '  ' }), 'Not allowed'],
    ['a plain text', 'Workspace is archived', 'Workspace is archived'],
  ])('gives %s', (_case, error, text) => {
    expect(action_failure_text(error)).toBe(text);
  });
});
