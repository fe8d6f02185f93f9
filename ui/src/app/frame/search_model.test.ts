import { describe, expect, it } from 'vitest';
import type { Route } from '../../desktop/router/route';
import { search_change, search_field, search_text } from './search_model';

describe('search_change', () => {
  it.each<[string, Route, string, ReturnType<typeof search_change>]>([
    ['the library filters in place', { name: 'library' }, 'demo', { librarySearch: 'demo' }],
    ['screenshots filter in place', { name: 'screenshots' }, 'a', { librarySearch: 'a' }],
    ['the SOP list filters in place', { name: 'sops' }, 'a', { librarySearch: 'a' }],
    ['transcripts switch to the library', { name: 'transcripts' }, 'demo', { librarySearch: 'demo', navigate: { name: 'library' } }],
    ['analytics switch to the library', { name: 'analytics' }, 'x', { librarySearch: 'x', navigate: { name: 'library' } }],
    ['docs stay', { name: 'docs', category: 'c1' }, 'how', { librarySearch: 'how' }],
    ['links set q', { name: 'recordingLinks', query: 'tab=bug-reports' }, 'crash', { navigate: { name: 'recordingLinks', query: 'tab=bug-reports&q=crash' } }],
    ['links replace q', { name: 'recordingLinks', query: 'q=old&tab=x' }, 'new one', { navigate: { name: 'recordingLinks', query: 'q=new+one&tab=x' } }],
    ['clearing removes q only', { name: 'recordingLinks', query: 'q=old&tab=x' }, '', { navigate: { name: 'recordingLinks', query: 'tab=x' } }],
    ['clearing the last parameter leaves no query', { name: 'recordingLinks', query: 'q=old' }, '', { navigate: { name: 'recordingLinks' } }],
    ['links without a query', { name: 'recordingLinks' }, 'a&b', { navigate: { name: 'recordingLinks', query: 'q=a%26b' } }],
  ])('%s', (_, route, text, change) => {
    expect(search_change(route, text)).toEqual(change);
  });
});

describe('search_text and search_field', () => {
  it('reads q on the links screen and the library search elsewhere', () => {
    expect(search_text({ name: 'recordingLinks', query: 'tab=x&q=a+b' }, 'lib')).toBe('a b');
    expect(search_text({ name: 'recordingLinks' }, 'lib')).toBe('');
    expect(search_text({ name: 'docs' }, 'lib')).toBe('lib');
    expect(search_text({ name: 'transcripts' }, 'lib')).toBe('lib');
  });

  it.each([
    ['recordingLinks', 'Search links, recordings and reports', true],
    ['docs', 'Search docs', false],
    ['library', 'Search your library', false],
    ['clients', 'Search your library', false],
  ] as const)('%s shows %j', (routeName, placeholder, hasKeyShortcut) => {
    expect(search_field(routeName)).toEqual({ placeholder, hasKeyShortcut });
  });
});
