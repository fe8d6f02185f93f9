import { describe, expect, it } from 'vitest';
import { type SwitchesFetch, web_switch_on, WebSwitchSource } from './web_switches';

type Answer = { ok: boolean; body?: unknown; fails?: 'network' | 'json' };

function fakeFetch(answers: Answer[]) {
  const requests: { url: string; init: RequestInit }[] = [];
  const fetch: SwitchesFetch = async (url, init) => {
    requests.push({ url, init });
    const answer = answers.shift() ?? { ok: false };
    if (answer.fails === 'network') throw new TypeError('Failed to fetch');
    return {
      ok: answer.ok,
      json: async () => {
        if (answer.fails === 'json') throw new SyntaxError('Unexpected token');
        return answer.body;
      },
    };
  };
  return { fetch, requests };
}

describe('WebSwitchSource.fetch_web_switches', () => {
  it('asks /api/features without cache or credentials and shares the answer per address', async () => {
    const { fetch, requests } = fakeFetch([{ ok: true, body: { docs: true } }]);
    const source = new WebSwitchSource(fetch);
    const [first, second] = await Promise.all([
      source.fetch_web_switches('https://app.example.test//'),
      source.fetch_web_switches('https://app.example.test'),
    ]);
    expect(first).toEqual({ docs: true });
    expect(second).toBe(first);
    expect(await source.fetch_web_switches('https://app.example.test/')).toBe(first);
    expect(requests).toEqual([{ url: 'https://app.example.test/api/features', init: { cache: 'no-store', credentials: 'omit' } }]);
  });

  it.each<[string, Answer]>([
    ['a failure status', { ok: false, body: { docs: true } }],
    ['a network failure', { ok: true, fails: 'network' }],
    ['a body that is not JSON', { ok: true, fails: 'json' }],
    ['an array', { ok: true, body: [1, 2] }],
    ['null', { ok: true, body: null }],
    ['a text', { ok: true, body: 'docs' }],
  ])('gives null for %s and asks again next time', async (_, answer) => {
    const { fetch, requests } = fakeFetch([answer, { ok: true, body: { reviews: false } }]);
    const source = new WebSwitchSource(fetch);
    expect(await source.fetch_web_switches('https://app.example.test')).toBeNull();
    expect(await source.fetch_web_switches('https://app.example.test')).toEqual({ reviews: false });
    expect(requests).toHaveLength(2);
  });
});

describe('web_switch_on', () => {
  it.each<[Record<string, unknown> | null, boolean, boolean]>([
    [null, false, true],
    [{}, false, true],
    [{ x: true }, true, true],
    [{ x: false }, false, false],
    [{ x: 'true' }, false, true],
    [{ x: 0 }, false, true],
  ])('%j: strict %j, lenient %j', (switches, strict, lenient) => {
    expect(web_switch_on(switches, 'x', 'strict')).toBe(strict);
    expect(web_switch_on(switches, 'x', 'lenient')).toBe(lenient);
  });
});
