import { describe, expect, it } from 'vitest';
import { read_project_entries, read_project_entry } from './project_entry';
import { edit_entries, edit_range } from './version_entries';
import { project_fixture } from './testing/project_fixture';

describe('read_project_entry', () => {
  it('keeps what the interface reads and reads odd values as absent', () => {
    const entry = project_fixture({
      durationMs: -4,
      files: { screen: 7, thumbnail: 'thumbnail.jpg' },
      cloud: { videoId: 'v1', shareUrl: 'https://web/s/1', server: 'https://web', editRevision: 3, uploadedAt: 9 },
      origin: { kind: 'file', name: 'talk.mov' },
      transcript: { status: 'pending', engine: 'whisper-base', wordCount: 812 },
      versions: [{ id: 'v-abcdef', name: 'Short', kind: 'clip', order: 2 }, { name: 'no id' }],
    });
    expect(entry.durationMs).toBe(0);
    expect(entry.files).toEqual({ audio: null, screen: null, camera: null, thumbnail: 'thumbnail.jpg', cursor: null, keys: null });
    expect(entry.cloud).toMatchObject({ videoId: 'v1', editRevision: 3, orgId: null, webRevision: null });
    expect(entry.origin).toMatchObject({ kind: 'file', name: 'talk.mov', videoId: null });
    expect(entry.transcriptStatus).toBe('pending');
    expect(entry.transcript).toEqual({ status: 'pending', engine: 'whisper-base', language: null, error: null, wordCount: 812, updatedAt: 0 });
    expect(entry.versions.map((version) => version.id)).toEqual(['v-abcdef']);
  });

  it.each([null, 'x', [], { title: 'no id' }, { id: 'a' }])('refuses %j', (value) => {
    expect(read_project_entry(value)).toBeNull();
  });

  it('lists the usable entries of a reply and nothing of a reply that is no list', () => {
    expect(read_project_entries([{ id: 'a', title: 'A' }, 3, { id: 'b' }]).map((entry) => entry.id)).toEqual(['a']);
    expect(read_project_entries({ id: 'a', title: 'A' })).toEqual([]);
  });
});

describe('edit_entries', () => {
  it('lists Main alone for a project without versions', () => {
    expect(edit_entries(project_fixture())).toEqual([
      { versionId: 'main', name: 'Main', kind: 'version', isDefault: true, order: 0, editRevision: 0 },
    ]);
  });

  it('puts Main first, then versions by order (stably), with the default and ranges', () => {
    const project = project_fixture({
      mainVersionName: 'Long cut',
      defaultVersionId: 'v-second',
      durationMs: 60_000,
      versions: [
        { id: 'v-third1', name: 'C', kind: 'version', order: 3 },
        { id: 'v-first1', name: 'A', kind: 'clip', order: 1, editState: { trim: { startMs: 5000, endMs: 0 } } },
        { id: 'v-second', name: 'B', kind: 'version', order: 1, editRevision: 4, editState: { trim: { startMs: 0, endMs: 60_000 } } },
      ],
    });
    const entries = edit_entries(project);
    expect(entries.map((entry) => [entry.versionId, entry.name, entry.isDefault])).toEqual([
      ['main', 'Long cut', false],
      ['v-first1', 'A', false],
      ['v-second', 'B', true],
      ['v-third1', 'C', false],
    ]);
    expect(entries[1]?.range).toEqual({ startMs: 5000, endMs: 60_000 });
    expect(entries[2]?.range).toBeUndefined();
    expect(entries[2]?.editRevision).toBe(4);
  });

  it.each([
    ['no trim', {}, undefined],
    ['the whole recording', { trim: { startMs: 0, endMs: 10_000 } }, undefined],
    ['an end past the recording', { trim: { startMs: -5, endMs: 12_000 } }, undefined],
    ['an end of zero', { trim: { startMs: 2000, endMs: 0 } }, { startMs: 2000, endMs: 10_000 }],
    ['a stretch', { trim: { startMs: 0, endMs: 4000 } }, { startMs: 0, endMs: 4000 }],
  ])('reads the range of %s', (_, state, range) => {
    expect(edit_range(state, 10_000)).toEqual(range);
  });
});
