import { describe, expect, it } from 'vitest';
import { auto_title_theme, frame_statistics, NO_PICTURE_STATISTICS } from './auto_title_theme';
import {
  backdrops_of,
  composite,
  contrast_ratio,
  ensure_contrast,
  mix_colors,
  normalize_accent,
  parse_color,
  readable_text_color,
  rgba_text,
  rotate_hue,
  to_hex,
} from './colour_operations';
import { TITLE_THEME_IDS } from '../state/edit_state_types';
import { theme_colors } from './theme_colors';
import { choose_theme_for, set_themes_linked } from './title_theme_choice';
import { resolve_thumbnail_input, resolve_title_input, title_text_fallback, TitleInputError } from './title_inputs';
import { default_title_fade_ms, TITLE_THEMES, title_theme_list } from './title_themes';

describe('colour operations', () => {
  it.each([
    ['#abc', { r: 170, g: 187, b: 204, a: 1 }],
    ['#abcd', { r: 170, g: 187, b: 204, a: 221 / 255 }],
    ['#2563EB80', { r: 37, g: 99, b: 235, a: 128 / 255 }],
    ['rgb(300, -4, 12)', { r: 255, g: 0, b: 12, a: 1 }],
    ['rgba(1,2,3,0.5)', { r: 1, g: 2, b: 3, a: 0.5 }],
    ['rgb(1,2)', { r: 109, g: 91, b: 252, a: 1 }],
    ['blue', { r: 109, g: 91, b: 252, a: 1 }],
  ])('parses %s', (text, colour) => {
    expect(parse_color(text)).toEqual(colour);
  });

  it('mixes, composites and writes colours', () => {
    expect(to_hex('rgba(255, 128, 0, 0.2)')).toBe('#ff8000');
    expect(rgba_text('#2563eb', 0.35)).toBe('rgba(37,99,235,0.35)');
    expect(mix_colors('#000000', '#ffffff', 0.5)).toBe('#808080');
    expect(mix_colors('#000000', '#ffffff', 7)).toBe('#ffffff');
    expect(composite('rgba(0,0,0,0.5)', '#ffffff')).toBe('#808080');
    expect(backdrops_of('rgba(0,0,0,0.88)')).toEqual(['#1f1f1f', '#000000', '#0f0f0f']);
    expect([normalize_accent('#ABC'), normalize_accent('nope'), normalize_accent(undefined)]).toEqual(['#aabbcc', '#2563eb', '#2563eb']);
    expect(rotate_hue('#ff0000', 120)).toBe('#00ff00');
    expect(rotate_hue('#808080', 45)).toBe('#808080');
  });

  it('measures contrast as WCAG does and finds readable colours', () => {
    expect(contrast_ratio('#ffffff', '#000000')).toBeCloseTo(21, 9);
    expect(readable_text_color('#2563eb')).toBe('#ffffff');
    expect(readable_text_color('#fde047')).toBe('#111216');
    const lifted = ensure_contrast('#1e3a8a', '#0d1117', 4.5);
    expect(contrast_ratio(lifted, '#0d1117')).toBeGreaterThanOrEqual(4.5);
    expect(ensure_contrast('#ffffff', '#000000', 4.5)).toBe('#ffffff');
  });
});

describe('title themes', () => {
  it('lists the twelve themes in order and gives every one valid colour roles', () => {
    expect(TITLE_THEMES.map((theme) => theme.id)).toEqual([...TITLE_THEME_IDS]);
    for (const id of TITLE_THEME_IDS) {
      const colours = theme_colors(id, '#2563eb');
      for (const colour of [colours.text, colours.accent, colours.onAccent, ...colours.titleBackdrops]) {
        expect(parse_color(colour), `${id}: ${colour}`).not.toEqual({ r: 109, g: 91, b: 252, a: 1 });
      }
      expect(colours.titleBackdrops.length).toBeGreaterThan(0);
    }
    expect(title_theme_list().themes).toHaveLength(12);
  });

  it('builds the theme roles from the accent', () => {
    expect(theme_colors('classic', '#2563eb').titleBackdrops).toEqual(['#111529', mix_colors('#111529', '#2563eb', 0.5)]);
    expect(theme_colors('unknown', 'bad')).toEqual(theme_colors('classic', '#2563eb'));
    expect(theme_colors('headline', '#fde047')).toMatchObject({ background: ['#fde047'], text: '#111216', onAccent: '#111216' });
    expect(theme_colors('pop', '#2563eb').background).toEqual([mix_colors('#2563eb', '#ffffff', 0.84)]);
    expect(contrast_ratio(theme_colors('console', '#1e3a8a').accent, '#0d1117')).toBeGreaterThanOrEqual(4.5);
    expect(theme_colors('midnight', '#2563eb').titleBackdrops).toHaveLength(5);
  });

  it.each([
    ['npm install in five minutes', NO_PICTURE_STATISTICS, 'console'],
    ['Run ./build.sh --release', NO_PICTURE_STATISTICS, 'console'],
    ['Quick tour', { luminance: 0.8, contrast: 0.1, saturation: 0.1 }, 'pop'],
    ['Quick tour', { luminance: 0.8, contrast: 0.3, saturation: 0.1 }, 'headline'],
    ['Quick tour', { luminance: 0.1, contrast: 0.1, saturation: 0.1 }, 'poster'],
    ['How we plan every single week of the quarter as a team', { luminance: 0.1, contrast: 0.1, saturation: 0.1 }, 'midnight'],
    ['How we plan every single week of the quarter as a team', { luminance: 0.8, contrast: 0.1, saturation: 0.1 }, 'paper'],
    ['How we plan every single week of the quarter as a team', NO_PICTURE_STATISTICS, 'editorial'],
    ['Setting up the new billing page', { luminance: 0.45, contrast: 0.1, saturation: 0.5 }, 'aurora'],
    ['Setting up the new billing page', { luminance: 0.45, contrast: 0.3, saturation: 0.5 }, 'classic'],
    ['Setting up the new billing page', { luminance: 0.2, contrast: 0.3, saturation: 0.5 }, 'glass'],
    ['   ', NO_PICTURE_STATISTICS, 'classic'],
    ['A title', { luminance: NaN, contrast: 0, saturation: 0 }, 'classic'],
  ] as const)('"%s" gets %s', (title, statistics, theme) => {
    expect(auto_title_theme(title, statistics)).toBe(theme);
  });

  it('takes statistics of the counted pixels only', () => {
    const pixels = [255, 255, 255, 255, 0, 0, 0, 255, 9, 9, 9, 10];
    expect(frame_statistics(pixels)).toEqual({ luminance: 0.5, contrast: 0.5, saturation: 0 });
    expect(frame_statistics([0, 0, 0, 0])).toBeNull();
    expect(frame_statistics([255, 0, 0, 255])?.saturation).toBe(1);
  });

  it('links and unlinks the title and thumbnail themes', () => {
    expect(choose_theme_for(null, 'thumbnail', 'pop')).toEqual({ title: 'pop', thumbnail: 'pop', linked: true });
    const unlinked = set_themes_linked({ title: 'pop', thumbnail: 'pop', linked: true }, false);
    expect(choose_theme_for(unlinked, 'thumbnail', 'paper')).toEqual({ title: 'pop', thumbnail: 'paper', linked: false });
    expect(set_themes_linked({ title: 'pop', thumbnail: 'paper', linked: false }, true, 'thumbnail')).toEqual({ title: 'paper', thumbnail: 'paper', linked: true });
  });
});

describe('title inputs of agents', () => {
  it.each([
    [{ theme: 'neon' }, 'theme must be one of: classic, paper, midnight, headline, editorial, console, aurora, split, cinema, poster, glass, pop, auto. list_title_themes describes them.'],
    [{ layout: 'banner' }, 'layout must be one of: card, lower-third'],
    [{ subtitle: 5 }, 'subtitle must be text'],
    [{ subtitle: `${'x'.repeat(121)} ` }, 'subtitle can be at most 120 characters'],
  ])('refuses %j', (input, message) => {
    expect(() => resolve_title_input(input, null, 'Demo', {})).toThrow(new TitleInputError(message));
  });

  it('resolves a template from the input, the existing one and the project', () => {
    expect(resolve_title_input({}, null, 'Demo', {})).toBeNull();
    const made = resolve_title_input({ subtitle: ' Part 2 ' }, null, 'Demo', { titleThemes: { title: 'paper', thumbnail: 'paper', linked: true }, accent: '#F00' });
    expect(made).toMatchObject({ template: { theme: 'paper', layout: 'card', subtitle: 'Part 2', accent: '#ff0000' }, lookChanged: true });
    const kept = resolve_title_input({ subtitle: 'New' }, { theme: 'pop', layout: 'lower-third', accent: '#123456' }, 'Demo', {});
    expect(kept).toMatchObject({ template: { theme: 'pop', layout: 'lower-third', subtitle: 'New', accent: '#123456' }, lookChanged: false });
    expect(kept?.fallback).toEqual({ x: 0.3, y: 0.84, fontSize: 34, color: '#121217', background: '#ffffffe6' });
    expect(resolve_title_input({ theme: 'auto' }, null, 'git rebase explained', {})?.template.theme).toBe('console');
  });

  it('checks the thumbnail fields', () => {
    const project = { title: 'Demo', durationMs: 10000 };
    expect(resolve_thumbnail_input({ frameMs: 1234.6 }, project)).toEqual({ theme: 'classic', title: 'Demo', frameMs: 1235 });
    expect(() => resolve_thumbnail_input({ title: '  ' }, project)).toThrow('title must be non-empty text');
    expect(() => resolve_thumbnail_input({ title: 'x'.repeat(201) }, project)).toThrow('title can be at most 200 characters');
    expect(() => resolve_thumbnail_input({ frameMs: -1 }, project)).toThrow('frameMs must be a number of milliseconds, 0 or more');
    expect(() => resolve_thumbnail_input({ frameMs: 10001 }, project)).toThrow('frameMs 10001 is past the end of the recording (10000 ms)');
  });

  it('writes the fallback of a card and the default fade of a title', () => {
    expect(title_text_fallback({ theme: 'classic', layout: 'card' }, '#2563eb')).toEqual({ x: 0.5, y: 0.5, fontSize: 56, color: '#ffffff', background: '#111529e6' });
    expect([default_title_fade_ms(3000), default_title_fade_ms(500), default_title_fade_ms(120)]).toEqual([600, 150, 70]);
  });
});
