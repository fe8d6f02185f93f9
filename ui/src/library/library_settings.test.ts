import { describe, expect, it } from 'vitest';
import { SafeStorage } from '../common/safe_storage';
import { MemoryStorage } from '../common/testing/memory_storage';
import { DEFAULT_LIBRARY_SETTINGS, read_library_settings, write_library_settings } from './library_settings';

function storageWith(values: Record<string, string>): SafeStorage {
  const memory = new MemoryStorage(values);
  return new SafeStorage(() => memory);
}

describe('read_library_settings', () => {
  it.each([
    ['nothing stored', {}, DEFAULT_LIBRARY_SETTINGS],
    ['a damaged view', { 'vantorix-library-view': '{not json' }, DEFAULT_LIBRARY_SETTINGS],
    ['unknown values', { 'vantorix-library-view': '{"filter":"gifs","location":"moon","sort":"random"}', 'vantorix-library-type': 'docs' }, DEFAULT_LIBRARY_SETTINGS],
    ['the tab from an images filter', { 'vantorix-library-view': '{"filter":"images","sort":"name"}' }, { ...DEFAULT_LIBRARY_SETTINGS, tab: 'screenshots', sort: 'name' }],
    ['the tab from a videos filter', { 'vantorix-library-view': '{"filter":"videos","location":"uploaded"}' }, { ...DEFAULT_LIBRARY_SETTINGS, tab: 'videos', location: 'uploaded' }],
    ['a stored tab over the filter', { 'vantorix-library-view': '{"filter":"images"}', 'vantorix-library-type': 'sops' }, { ...DEFAULT_LIBRARY_SETTINGS, tab: 'sops' }],
    ['the list layout', { 'vantorix-library-layout': 'list' }, { ...DEFAULT_LIBRARY_SETTINGS, layout: 'list' }],
    ['any other layout', { 'vantorix-library-layout': 'rows' }, DEFAULT_LIBRARY_SETTINGS],
  ])('%s', (_, stored, expected) => {
    expect(read_library_settings(storageWith(stored))).toEqual(expected);
  });

  it('reads back what it wrote, and a storage that refuses gives the defaults', () => {
    const storage = storageWith({});
    const settings = { tab: 'screenshots', location: 'local', sort: 'smallest', layout: 'list' } as const;
    write_library_settings(storage, settings);
    expect(read_library_settings(storage)).toEqual(settings);
    expect(storage.text('vantorix-library-view')).toBe('{"filter":"images","location":"local","sort":"smallest"}');
    const refusing = new SafeStorage(() => {
      throw new Error('denied');
    });
    write_library_settings(refusing, settings);
    expect(read_library_settings(refusing)).toEqual(DEFAULT_LIBRARY_SETTINGS);
  });
});
