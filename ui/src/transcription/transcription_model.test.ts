import { describe, expect, it } from 'vitest';
import { project_fixture } from '../common/project/testing/project_fixture';
import {
  engine_label,
  filter_counts,
  local_transcript_rows,
  mix_to_mono,
  model_hint,
  model_option_label,
  needs_interface_decoding,
  progress_percent,
  read_transcription_progress,
  transcription_stage_text,
  visible_rows,
  type TranscriptionProgress,
  type WhisperModelEntry,
  word_count_text,
} from './transcription_model';
import { normalise_transcript_words, read_transcript_file, transcript_view_of } from '../edit_model/transcript/transcript_view';

const base: WhisperModelEntry = { id: 'base', label: 'Fast', description: 'Whisper base.', sizeBytes: 147951465, downloaded: false };

function event(stage: TranscriptionProgress['stage'], fraction: number | null, message: string | null = null): TranscriptionProgress {
  return { projectId: 'p', stage, fraction, message };
}

describe('model labels', () => {
  it.each([
    [147951465, false, 'Fast · 141.1 MB'],
    [487601967, false, 'Fast · 465.0 MB'],
    [574041195, true, 'Fast · 547.4 MB · downloaded'],
    [2 * 1024 ** 3, false, 'Fast · 2.00 GB'],
    [100, false, 'Fast · 1 KB'],
  ])('a model of %i bytes (downloaded %s) reads %s', (sizeBytes, downloaded, label) => {
    expect(model_option_label({ ...base, sizeBytes, downloaded })).toBe(label);
  });

  it('says when a model is downloaded', () => {
    expect(model_hint(base)).toBe('Whisper base. Downloaded the first time you transcribe.');
    expect(model_hint({ ...base, downloaded: true })).toBe('Whisper base.');
  });
});

describe('transcription_stage_text', () => {
  it.each<[TranscriptionProgress | null, string]>([
    [null, 'Transcribing on this computer…'],
    [event('queued', null), 'Waiting for another transcription to finish…'],
    [event('model', 0, 'Preparing the Fast model'), 'Preparing the Fast model 0%'],
    [event('model', 0.456, null), 'Downloading the transcription model 46%'],
    [event('model', 1.4, 'Downloading the Fast model'), 'Downloading the Fast model 100%'],
    [event('audio', null, 'Reading the audio'), 'Reading the audio…'],
    [event('transcribing', 0, 'Loading the model'), 'Transcribing on this computer 0%'],
    [event('transcribing', null, 'Loading the model'), 'Loading the model…'],
    [event('transcribing', 0.5), 'Transcribing on this computer 50%'],
    [event('done', 1), 'Transcript ready'],
    [event('error', null, 'Transcription was stopped.'), 'Transcription was stopped.'],
    [event('error', null), 'Transcription failed'],
  ])('%j reads %s', (progress, line) => {
    expect(transcription_stage_text(progress)).toBe(line);
  });

  it('fills the bar within 0 and 100 %, or pulses without a fraction', () => {
    expect(progress_percent(event('model', 1.4))).toBe(100);
    expect(progress_percent(event('model', -0.2))).toBe(0);
    expect(progress_percent(event('audio', null))).toBeNull();
  });

  it('reads only events of a known stage', () => {
    expect(read_transcription_progress({ projectId: 'p', stage: 'model', fraction: 0.5, message: 'm' })).toEqual(event('model', 0.5, 'm'));
    expect(read_transcription_progress({ projectId: 'p', stage: 'paused' })).toBeNull();
    expect(read_transcription_progress({ stage: 'done' })).toBeNull();
  });
});

describe('transcript_view_of', () => {
  const file = read_transcript_file({
    engine: 'whisper-base',
    language: 'en',
    wordTiming: 'word',
    durationMs: 3000,
    segments: [{ start: 0, end: 1200.4, text: ' Hello there ' }, { start: 1300, end: 1400, text: '  ' }],
    words: [{ start: 600, end: 1200, text: 'there' }, { start: 0, end: 700, text: ' Hello ' }, { start: 5000, end: 6000, text: 'late' }, { start: 0, end: 1, text: '' }],
  });

  it('shows the file with its words sorted, cut back and kept inside the duration', () => {
    const view = transcript_view_of(project_fixture({ transcript: { status: 'done' } }), file, 2000);
    expect(view.status).toBe('done');
    expect(view.segments).toEqual([{ start: 0, end: 1200, text: 'Hello there' }]);
    expect(view.words).toEqual([
      { start: 0, end: 600, text: 'Hello' },
      { start: 600, end: 1200, text: 'there' },
      { start: 2000, end: 2000, text: 'late' },
    ]);
    expect(view.wordTiming).toBe('word');
  });

  it('follows the state without a file, and names a failure even over an older file', () => {
    expect(transcript_view_of(project_fixture({ transcript: { status: 'pending' } }), null, 0).status).toBe('pending');
    expect(transcript_view_of(project_fixture(), null, 0).status).toBe('none');
    const failed = transcript_view_of(project_fixture({ transcript: { status: 'error', error: '' } }), file, 0);
    expect(failed.failure).toBe('Transcription could not be completed.');
    expect(transcript_view_of(project_fixture({ transcript: { status: 'error' } }), null, 0).status).toBe('error');
  });

  it('keeps at most 60,000 words', () => {
    const many = Array.from({ length: 60_005 }, (_, i) => ({ start: i, end: i + 0.5, text: 'w' }));
    expect(normalise_transcript_words(many, 1e9)).toHaveLength(60_000);
  });
});

describe('decoding in the interface', () => {
  it.each<[Record<string, string | null>, boolean]>([
    [{ screen: 'screen.mp4' }, false],
    [{ screen: null, camera: 'camera.webm' }, true],
    [{ screen: 'SCREEN.MOV', camera: 'camera.webm' }, false],
    [{ screen: null, camera: null }, false],
    [{ screen: 'screen.mp4.part' }, true],
  ])('media %j decode in the interface: %s', (files, decodes) => {
    expect(needs_interface_decoding(project_fixture({ files }))).toBe(decodes);
  });

  it('averages channels over the shortest', () => {
    expect(Array.from(mix_to_mono([new Float32Array([0.5, 1, 1]), new Float32Array([0.5, 0])]))).toEqual([0.5, 0.5]);
    expect(Array.from(mix_to_mono([new Float32Array([0.25])]))).toEqual([0.25]);
  });
});

describe('the "On this computer" list', () => {
  const projects = [
    project_fixture({ id: 'a', title: 'Alpha demo', createdAt: 1, transcript: { status: 'done', wordCount: 1234 } }),
    project_fixture({ id: 'b', title: 'Beta', createdAt: 3, transcript: { status: 'error', error: 'Boom' } }),
    project_fixture({ id: 'c', title: 'Gamma demo', createdAt: 2 }),
    project_fixture({ id: 'd', title: 'Recording now', status: 'recording' }),
    project_fixture({ id: 'e', title: 'Pending', createdAt: 4, transcript: { status: 'pending' } }),
  ];
  const rows = local_transcript_rows(projects);

  it('lists ready projects newest first with their row status', () => {
    expect(rows.map((row) => [row.project.id, row.status])).toEqual([
      ['e', 'running'],
      ['b', 'failed'],
      ['c', 'none'],
      ['a', 'ready'],
    ]);
    expect(rows[1]!.errorText).toBe('Boom');
  });

  it('filters and searches, counting over all ready projects whatever the search', () => {
    expect(visible_rows(rows, 'attention', '').map((row) => row.project.id)).toEqual(['b', 'c']);
    expect(visible_rows(rows, 'all', '  DEMO ').map((row) => row.project.id)).toEqual(['c', 'a']);
    expect(visible_rows(rows, 'ready', 'beta')).toEqual([]);
    expect(filter_counts(rows)).toEqual({ all: 4, ready: 1, attention: 2 });
  });

  it('names engines and word counts', () => {
    expect(word_count_text(1, 'en-US')).toBe('1 word');
    expect(word_count_text(1234, 'en-US')).toBe('1,234 words');
    expect(engine_label('whisper-base', [base])).toBe('Transcribed on this computer (Whisper Fast)');
    expect(engine_label('whisper-medium', [base])).toBe('Transcribed on this computer (Whisper medium)');
    expect(engine_label('vantorix', [])).toBe('From Vantorix');
    expect(engine_label(null, [])).toBe('');
  });
});
