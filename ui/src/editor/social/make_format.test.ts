import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import type { NewVersion } from '../../desktop/edit_save_methods';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { make_format_version } from './make_format';

const main = normalize_edit_state({ version: 2, textOverlays: [{ id: 't1', text: 'Welcome', startMs: 0, endMs: 2000, x: 0.5, y: 0.5, fontSize: 42, color: '#ffffff', background: '#111827cc' }] }, 10_000, false);

const TRANSCRIPT = { wordTiming: 'word', segments: [{ start: 0, end: 1500, text: 'Hello there' }], words: [{ text: 'Hello', start: 0, end: 600 }, { text: 'there', start: 700, end: 1500 }] };

function services(versions: unknown[] = [], { transcript = null as unknown, track = null as unknown } = {}) {
  const made: NewVersion[] = [];
  const saved: unknown[] = [];
  const project = project_fixture({ versions, mainVersionName: null, ...(transcript !== null ? { transcript: { status: 'done' } } : {}) });
  return {
    made,
    saved,
    services: {
      getProject: async () => project,
      createVersions: async (list: readonly NewVersion[]) => void made.push(...list),
      mainDocument: () => ({ editState: structuredClone(main), zoomEffects: [] }),
      captionTracks: {
        transcript: async () => {
          if (transcript === null) throw new Error('No transcript');
          return transcript;
        },
        captionTrack: async () => track,
        saveCaptionTrack: async (_id: string, value: unknown) => void saved.push(value),
      },
    },
  };
}
const texts = (version: NewVersion) => (version.editState as WorkingEditState).textOverlays.map((text) => text.text);

describe('making a social format', () => {
  it('makes a Reel version from Main with the format, its captions and a hook title, leaving Main as it was', async () => {
    const { made, services: host } = services();
    const { id } = await make_format_version(host, { preset: 'reel', captions: null, hookTitle: 'Three tips' }, 10_000);
    expect(made).toHaveLength(1);
    const [reel] = made;
    expect(reel).toMatchObject({ id, name: 'Reel', kind: 'version', source: { kind: 'duplicate', fromVersionId: 'main' } });
    expect((reel!.editState as WorkingEditState).outputAspect).toBe('9:16');
    expect(texts(reel!)).toEqual(expect.arrayContaining(['Welcome', 'Three tips']));
    expect(reel!.captionStyle).toMatchObject({ preset: 'highlight' });
    expect(host.mainDocument().editState).toEqual(main);
  });

  it('adds no title for a hook of spaces, takes the chosen captions, and names the version clear of those in use', async () => {
    const { made, services: host } = services([{ id: 'v-square01', name: 'Square post', kind: 'version', editState: null, zoomEffects: [], editRevision: 0, createdAt: 1, updatedAt: 1 }]);
    await make_format_version(host, { preset: 'square', captions: 'karaoke', hookTitle: '   ' }, 10_000);
    expect(made[0]!.name).toBe('Square post 2');
    expect(texts(made[0]!)).toEqual(['Welcome']);
    expect(made[0]!.captionStyle).toMatchObject({ preset: 'karaoke' });
    expect((made[0]!.editState as WorkingEditState).outputAspect).toBe('1:1');
  });

  it("makes the recording's caption track from its timed words when it has none, once", async () => {
    const { made, saved, services: host } = services([], { transcript: TRANSCRIPT });
    const reel = await make_format_version(host, { preset: 'short', captions: null, hookTitle: null }, 10_000);
    expect(reel.hasCaptions).toBe(true);
    expect(saved).toEqual([expect.objectContaining({ revision: 1, cues: [expect.objectContaining({ text: 'Hello there', words: [expect.objectContaining({ text: 'Hello', startMs: 0 }), expect.objectContaining({ text: 'there', endMs: 1500 })] })] })]);
    expect(made[0]!.captionStyle).toMatchObject({ preset: 'pop', animated: true });
  });

  it('keeps a caption track that has cues, and says when there is neither track nor transcript', async () => {
    const kept = services([], { transcript: TRANSCRIPT, track: { language: 'en', revision: 3, cues: [{ id: 'c1', startMs: 0, endMs: 900, text: 'Own words' }] } });
    expect((await make_format_version(kept.services, { preset: 'tiktok', captions: null, hookTitle: null }, 10_000)).hasCaptions).toBe(true);
    expect(kept.saved).toEqual([]);
    const bare = services();
    expect((await make_format_version(bare.services, { preset: 'tiktok', captions: null, hookTitle: null }, 10_000)).hasCaptions).toBe(false);
    expect(bare.made).toHaveLength(1);
  });
});
