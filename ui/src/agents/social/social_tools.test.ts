import { describe, expect, it } from 'vitest';
import { create_desktop_backend } from '../desktop_backend';
import { DESKTOP_TOOLS } from '../desktop_tools';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { merge_caption_style, read_caption_changes } from './caption_style_changes';

type Handler = (args: Record<string, unknown>) => unknown;
const ANIMATED_TRACK = { language: 'en', revision: 4, cues: [{ id: 'c1', startMs: 0, endMs: 1500, text: 'Hello there' }], style: { preset: 'pop', animated: true, burnIn: true, lines: 1, textColor: '#ff0000' } };
const version = (n: number, name = `Version ${n}`) => ({ id: `v-${n}`, name, kind: 'version', order: n, editRevision: 1, captionStyle: n === 1 ? { preset: 'boxed' } : null });

function social(fields: Record<string, unknown> = {}, commands: Record<string, Handler> = {}) {
  const project = project_reply('p1', { durationMs: 10000, transcript: { status: 'done' }, versions: [version(1, 'Reel')], ...fields });
  const { core, hosts } = fake_tool_hosts({
    account: () => ({ signedIn: true }),
    get_project: () => project,
    get_transcript: () => ({ wordTiming: 'word', segments: [{ start: 0, end: 1500, text: 'Hello there' }], words: [{ text: 'Hello', start: 0, end: 600 }, { text: 'there', start: 700, end: 1500 }] }),
    get_caption_track: () => ANIMATED_TRACK,
    save_caption_track: () => null,
    update_version: () => project,
    create_versions: () => project,
    media_cloud_call: () => ({ ok: true, value: null }),
    ...commands,
  });
  const backend = create_desktop_backend(hosts);
  const call = (name: string, args: Record<string, unknown>) => DESKTOP_TOOLS.find((tool) => tool.name === name)!.call(backend, args) as Promise<Record<string, unknown>>;
  return { core, call };
}

describe('caption style changes', () => {
  it.each([
    ['plain on an animated style turns animation off and keeps the rest', { preset: 'plain' }, { preset: 'pop', animated: true, burnIn: true, lines: 1 }, { preset: 'pop', burnIn: true, lines: 1 }],
    ['an opaque outline without a width gets width 3', { outlineColor: '#112233' }, {}, { outlineColor: '#112233', outlineWidth: 3 }],
    [
      'animation turned on for a plain style fills the animated look',
      { preset: 'karaoke' },
      { backgroundColor: '#000000' },
      { preset: 'karaoke', animated: true, burnIn: true, lines: 2, wordsPerLine: 3, weight: 800, shadow: true, backgroundColor: 'transparent', outlineColor: '#0f172a', outlineWidth: 3 },
    ],
    ['given values win over those defaults', { preset: 'pop', lines: 1, backgroundColor: '#00000080' }, {}, { lines: 1, backgroundColor: '#00000080' }],
  ])('%s', (_case, args, old, expected) => {
    expect(merge_caption_style(old, read_caption_changes(args))).toMatchObject(expected);
  });

  it('removes the outline for a transparent colour', () => {
    const style = merge_caption_style({ outlineColor: '#112233', outlineWidth: 5 }, read_caption_changes({ outlineColor: 'transparent' }));
    expect(style).not.toHaveProperty('outlineColor');
    expect(style).not.toHaveProperty('outlineWidth');
  });

  it.each([
    [{ preset: 'wobble' }, 'preset must be one of: highlight, pop, karaoke, bounce, boxed, minimal, plain'],
    [{ lines: 2.5 }, 'lines must be a whole number from 1 to 3'],
    [{ fontScale: 3 }, 'fontScale must be from 0.5 to 2'],
    [{ backgroundColor: 'red' }, 'backgroundColor must be a hex colour such as #ffffff, or transparent'],
    [{ textColor: 'transparent' }, 'textColor must be a hex colour such as #ffffff'],
    [{ shadow: 'yes' }, 'shadow must be true or false'],
  ])('refuses %j', (args, message) => {
    expect(() => read_caption_changes(args)).toThrow(message);
  });
});

describe('the social tools', () => {
  it('style Main\'s track with its revision raised, and a version without touching the track', async () => {
    const { core, call } = social();
    expect(await call('captions_style', { videoId: 'p1', preset: 'plain' })).toMatchObject({ versionId: 'main', captions: 'track', style: { preset: 'pop', burnIn: true } });
    expect(core.callsOf('save_caption_track')[0]).toMatchObject({ track: { revision: 5, style: { preset: 'pop', lines: 1 } } });
    const reply = await call('captions_style', { videoId: 'p1', versionId: 'v-1', shadow: true });
    expect(reply).toMatchObject({ versionId: 'v-1', versionName: 'Reel', captions: 'track', style: { preset: 'boxed', shadow: true } });
    expect(core.callsOf('save_caption_track')).toHaveLength(1);
    expect(core.callsOf('update_version')[0]).toMatchObject({ versionId: 'v-1', patch: { captionStyle: { preset: 'boxed', shadow: true } } });
  });

  it('make captions from the transcript when there are none, unless told not to', async () => {
    const { core, call } = social({}, { get_caption_track: () => null });
    await expect(call('captions_style', { videoId: 'p1', createFromTranscript: false })).rejects.toThrow('This video has no captions yet. Pass createFromTranscript: true to make them from its transcript.');
    expect(await call('captions_style', { videoId: 'p1', preset: 'highlight' })).toMatchObject({ captions: 'created' });
    expect(core.callsOf('save_caption_track')[0]).toMatchObject({ track: { language: 'en', revision: 1, cues: [{ text: 'Hello there', words: [{ text: 'Hello' }, { text: 'there' }] }], style: { preset: 'highlight' } } });
  });

  it('make a Reel from Main, named clear of the names in use, with a hook title', async () => {
    const { core, call } = social();
    const reply = await call('timeline_apply_preset', { videoId: 'p1', kind: 'format', preset: 'reel', title: 'Watch\nthis', captions: 'karaoke' });
    expect(reply).toMatchObject({ videoId: 'p1', name: 'Reel 2', captions: 'track', preset: 'reel', captionStyle: { preset: 'karaoke', animated: true, burnIn: true } });
    expect(reply.versionId).toMatch(/^v-[a-z0-9]{10}$/);
    const [created] = core.callsOf('create_versions') as { versions: Record<string, unknown>[] }[];
    const made = created?.versions[0] as { editState: { outputAspect: string; tracks: { items?: { text?: string }[] }[] }; source: unknown };
    expect(made.source).toEqual({ kind: 'duplicate', fromVersionId: 'main' });
    expect(made.editState.outputAspect).toBe('9:16');
    expect(made.editState.tracks.flatMap((track) => track.items ?? []).some((item) => item.text === 'Watch this')).toBe(true);
  });

  it.each([
    [{ preset: 'story' }, 'preset must be one of: reel, short, tiktok, square'],
    [{ preset: 'reel', captions: 'plain' }, 'captions must be one of: highlight, pop, karaoke, bounce, boxed, minimal'],
    [{ preset: 'reel', versionId: 'v-1' }, 'A format preset always starts from Main; omit versionId.'],
  ])('refuse the format %j', async (args, message) => {
    const { call } = social();
    await expect(call('timeline_apply_preset', { videoId: 'p1', kind: 'format', ...args })).rejects.toThrow(message);
  });

  it('refuse a 51st edit of a recording', async () => {
    const { core, call } = social({ versions: Array.from({ length: 49 }, (_, index) => version(index + 1)) });
    await expect(call('timeline_apply_preset', { videoId: 'p1', kind: 'format', preset: 'short' })).rejects.toThrow('A recording can have up to 50 versions, Main included (this one has 50).');
    expect(core.callsOf('create_versions')).toEqual([]);
  });

  it('save a look, list templates and apply one as a new version, or say it is gone', async () => {
    const look = { version: 1, outputAspect: '1:1', textLooks: [], stickers: ['new'], captionStyle: { preset: 'bounce', burnIn: true, animated: true } };
    const { core, call } = social({}, {
      media_cloud_call: ({ call: name, args }) => {
        if (name === 'templateSave') return { ok: true, value: { templateId: 't1' } };
        if (name === 'templateList') return { ok: true, value: [{ templateId: 't1', name: 'Bold', look }, { templateId: 't2', name: 'Broken' }] };
        return { ok: true, value: (args as { templateId: string }).templateId === 't1' ? { templateId: 't1', name: 'Bold', mine: true, look } : null };
      },
    });
    expect(await call('template_save', { videoId: 'p1', name: '  Launch look ' })).toMatchObject({ templateId: 't1', name: 'Launch look', summary: 'pop captions', from: { videoId: 'p1', versionId: 'main' } });
    expect(await call('template_list', {})).toEqual({ templates: [{ templateId: 't1', name: 'Bold', summary: '1:1 · bounce captions · 1 sticker', mine: false, ownerName: null, createdAt: null, look: expect.objectContaining({ outputAspect: '1:1' }) }] });
    expect(await call('template_apply', { videoId: 'p1', templateId: 't1' })).toMatchObject({ name: 'Bold', captions: 'track', templateId: 't1' });
    expect((core.callsOf('create_versions')[0] as { versions: { captionStyle: unknown }[] }).versions[0]?.captionStyle).toMatchObject({ preset: 'bounce' });
    await expect(call('template_apply', { videoId: 'p1', templateId: 'gone' })).rejects.toThrow('Template not found: gone. template_list lists the templates you can use.');
    await expect(call('template_save', { videoId: 'p1', name: ' ' })).rejects.toThrow('name is required');
  });

  it('ask to sign in for templates', async () => {
    const { call } = social({}, { account: () => ({ signedIn: false }) });
    await expect(call('template_list', {})).rejects.toThrow('Sign in to Vantorix (Share) to use templates. Templates are saved in your Vantorix library.');
  });
});
