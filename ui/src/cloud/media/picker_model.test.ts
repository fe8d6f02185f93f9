import { describe, expect, it } from 'vitest';
import { kinds_phrase, picker_list_args, picker_subtitle, picker_tabs, type PickerTab, read_gif_search } from './picker_model';

const ON = { enabled: true, apiKey: 'k' } as const;
const OFF = { enabled: false } as const;

describe('the media picker', () => {
  it.each<[string, Parameters<typeof picker_tabs>, readonly PickerTab[], PickerTab]>([
    ['every kind with GIF search', [['picture', 'gif', 'video', 'audio'], ON, 'gifs'], ['recent', 'all', 'inUse', 'upload', 'gifs'], 'gifs'],
    ['GIF search off', [['picture', 'gif'], OFF, 'gifs'], ['recent', 'all', 'inUse', 'upload'], 'recent'],
    ['GIFs not allowed', [['audio'], ON, 'gifs'], ['recent', 'all', 'inUse', 'upload'], 'recent'],
    ['a list tab asked for', [['audio'], OFF, 'all'], ['recent', 'all', 'inUse', 'upload'], 'all'],
    ['nothing asked for', [['video'], ON, undefined], ['recent', 'all', 'inUse', 'upload'], 'recent'],
  ])('with %s', (_case, args, tabs, first) => {
    expect(picker_tabs(...args)).toEqual({ tabs, first });
  });

  it('counts GIF search on only with a key', () => {
    expect([read_gif_search({ enabled: true, apiKey: '' }), read_gif_search({ enabled: 'yes', apiKey: 'k' }), read_gif_search(null), read_gif_search({ enabled: true, apiKey: 'k' })]).toEqual([OFF, OFF, OFF, ON]);
  });

  it('names the kinds in its subtitle and narrows lists by the kind filter', () => {
    expect(picker_subtitle(['picture', 'gif', 'video', 'audio'])).toBe("Pictures, GIFs, video clips and audio from your library. Uploads are saved to the library's Media.");
    expect([kinds_phrase(['audio']), kinds_phrase(['video', 'gif']), kinds_phrase(['gif', 'picture'])]).toEqual(['Audio', 'Video clips and GIFs', 'GIFs and pictures']);
    expect(picker_list_args('inUse', ['picture', 'gif'], 'gif')).toEqual({ view: 'inUse', kinds: ['gif'] });
    expect(picker_list_args('recent', ['picture', 'gif'], 'any')).toEqual({ view: 'recent', kinds: ['picture', 'gif'] });
  });
});
