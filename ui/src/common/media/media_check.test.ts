import { describe, expect, it } from 'vitest';
import { check_media_file, type MediaFileFacts } from './media_check';
import { accepted_list, file_content_type, kind_summary, MEDIA_KINDS } from './media_kinds';
import { media_title, media_title_from_file, usage_text } from './media_names';

const MB = 1_048_576;

describe('the media kinds check', () => {
  it.each<[string, MediaFileFacts, string]>([
    ['an unknown type', { contentType: 'application/pdf', sizeBytes: 10 }, "This file type isn't supported. Use PNG, JPEG, WebP or GIF pictures, MP4, WebM or MOV clips, or MP3, M4A, WAV or OGG audio."],
    ['a kind not asked for', { contentType: 'image/png', sizeBytes: 10, allowedKinds: ['video', 'audio'] }, 'Choose video clips or audio here.'],
    ['an empty file', { contentType: 'image/png', sizeBytes: 0 }, 'The file is empty.'],
    ['a size that is no number', { contentType: 'image/png', sizeBytes: Number.NaN }, 'The file is empty.'],
    ['a picture over 20 MB', { contentType: 'image/png', sizeBytes: 20 * MB + 1 }, 'Pictures can be up to 20 MB.'],
    ['a clip over 200 MB', { contentType: 'video/mp4', sizeBytes: 200 * MB + 1, durationMs: 1000 }, 'Video clips can be up to 200 MB.'],
    ['a clip whose length did not load', { contentType: 'video/quicktime', sizeBytes: MB }, "Vantorix couldn't read how long this video clip is. Try another file."],
    ['audio of infinite length', { contentType: 'audio/mpeg', sizeBytes: MB, durationMs: Infinity }, "Vantorix couldn't read how long this audio is. Try another file."],
    ['a clip past three minutes and the slack', { contentType: 'video/webm', sizeBytes: MB, durationMs: 180_501 }, 'Video clips can be up to 3 minutes long.'],
    ['audio past ten minutes', { contentType: 'audio/ogg', sizeBytes: MB, durationMs: 600_501 }, 'Audio can be up to 10 minutes long.'],
    ['a GIF wider than 8192', { contentType: 'image/gif', sizeBytes: MB, width: 9000, height: 100 }, 'Pictures can be up to 8192 pixels on a side.'],
    ['a picture over 40 megapixels', { contentType: 'image/webp', sizeBytes: MB, width: 8000, height: 5001 }, 'Pictures can be up to 8192 pixels on a side.'],
  ])('refuses %s', (_case, facts, message) => {
    expect(check_media_file(facts)).toEqual({ ok: false, message });
  });

  it.each<[string, MediaFileFacts, object]>([
    ['a typed content type with parameters', { contentType: ' Video/MP4; codecs=avc1 ', sizeBytes: 1234.4, durationMs: 180_400.6, width: 1920.2, height: 1080 }, { kind: 'video', contentType: 'video/mp4', sizeBytes: 1234, durationMs: 180_401, width: 1920, height: 1080 }],
    ['a clip before its metadata loaded', { contentType: 'video/mp4', sizeBytes: 10, requireDuration: false }, { kind: 'video', contentType: 'video/mp4', sizeBytes: 10 }],
    ['audio, whose size is never kept', { contentType: 'audio/x-m4a', sizeBytes: 10, durationMs: 5, width: 10, height: 10 }, { kind: 'audio', contentType: 'audio/x-m4a', sizeBytes: 10, durationMs: 5 }],
    ['a picture of a kind asked for', { contentType: 'image/jpeg', sizeBytes: 10, allowedKinds: ['picture'], width: 8192, height: 4882 }, { kind: 'picture', contentType: 'image/jpeg', sizeBytes: 10, width: 8192, height: 4882 }],
    ['a clip too tall to keep its size', { contentType: 'video/mp4', sizeBytes: 10, durationMs: 5, width: 10, height: 100_001 }, { kind: 'video', contentType: 'video/mp4', sizeBytes: 10, durationMs: 5 }],
  ])('accepts %s', (_case, facts, media) => {
    expect(check_media_file(facts)).toEqual({ ok: true, media });
  });

  it('gives a file its own supported type, else its extension', () => {
    expect(file_content_type({ type: 'image/png', name: 'a.gif' })).toBe('image/png');
    expect(file_content_type({ type: 'application/octet-stream', name: 'Clip.MOV' })).toBe('video/quicktime');
    expect(file_content_type({ type: '', name: 'voice.m4a' })).toBe('audio/mp4');
    expect(file_content_type({ type: 'text/plain', name: 'notes' })).toBe('text/plain');
  });

  it('names each kind for the upload legend and the file chooser', () => {
    expect(MEDIA_KINDS.map(kind_summary)).toEqual(['PNG, JPG or WEBP, up to 20 MB', 'GIF, up to 20 MB', 'MP4, WEBM or MOV, up to 200 MB and 3 minutes', 'MP3, M4A, WAV or OGG, up to 50 MB and 10 minutes']);
    expect(accepted_list(['gif', 'video'])).toBe('image/gif,.gif,video/mp4,video/webm,video/quicktime,.mp4,.webm,.mov');
  });
});

describe('media names', () => {
  it.each([
    ['My_clip_final.mov', 'My clip final'],
    ['holiday.photo.jpeg', 'holiday.photo'],
    ['archive.tar-gz', 'archive.tar-gz'],
    ['\u0007tab\there  x.png', 'tab here x'],
    ['.png', 'Untitled'],
    [`${'a'.repeat(130)}.gif`, 'a'.repeat(120)],
  ])('saves %j as %j', (file, name) => {
    expect(media_title_from_file(file)).toBe(name);
  });

  it('cleans typed names and says where an item is used', () => {
    expect(media_title('  \n ')).toBe('Untitled');
    expect(media_title(`${'b'.repeat(119)} c`)).toBe('b'.repeat(119));
    expect([usage_text(1), usage_text(2)]).toEqual(['Used in 1 project', 'Used in 2 projects']);
  });
});
