import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../../common/project/testing/project_fixture';
import { default_edit_state } from '../../../edit_model/state/initial_edit';
import type { WorkingEditState } from '../../../edit_model/state/edit_state_types';
import { publish_audio_ranges } from '../../../edit_model/tracks/edit_timeline';
import { desktop_publishing, published_is_current, type PublishServices } from '../destinations/publishing';
import { PUBLISH_CANCELED, run_publish } from './publish_run';

const EDIT: WorkingEditState = {
  ...default_edit_state('screen', null, 10_000),
  trim: { startMs: 500, endMs: 9000 },
  cuts: [{ id: 'c1', startMs: 2000, endMs: 3000 }],
};

function fake_core(failures: { readonly finish?: string; readonly fail?: boolean } = {}) {
  const calls: string[] = [];
  const answer = (revision: number, patch: Record<string, unknown> = {}) => ({ ...project_fixture({ editRevision: revision }), ...patch, dir: '/p' });
  const services: PublishServices = {
    beginPublish: async (id, revision, versionId) => {
      calls.push(`begin ${id} ${revision} ${versionId}`);
      return answer(revision, { publishStatus: 'rendering' });
    },
    finishPublish: async (id, result) => {
      calls.push(`finish ${id} ${result.editRevision} ${result.durationMs} ${JSON.stringify(result.audioRanges)} ${result.versionId} ${result.blob.size}`);
      if (failures.finish !== undefined) throw new Error(failures.finish);
      return answer(result.editRevision, { publishStatus: 'ready', published: { file: 'published.mp4', editRevision: result.editRevision } });
    },
    failPublish: async (id, revision, message, versionId) => {
      calls.push(`fail ${id} ${revision} ${versionId} ${message}`);
      if (failures.fail === true) throw new Error('the core is gone');
      return answer(revision, { publishStatus: 'error', publishError: message });
    },
  };
  return { services, calls };
}

function run(services: PublishServices, options: { readonly render?: (signal: AbortSignal) => Promise<Blob>; readonly controller?: AbortController } = {}) {
  const adapter = desktop_publishing(services, { projectId: 'p1', versionId: 'v-abcdef', sourceDurationMs: 10_000 });
  const steps: string[] = [];
  const projects: (string | null)[] = [];
  const controller = options.controller ?? new AbortController();
  const outcome = run_publish(
    {
      adapter,
      save: async () => ({ editState: EDIT, revision: 7 }),
      render: async (signal, onProgress) => {
        onProgress(0.5);
        return { blob: await (options.render ?? (async () => new Blob(['video'])))(signal), durationMs: 7500 };
      },
      project: (project) => projects.push(project.publish.status),
      step: (step, progress) => steps.push(`${step}:${progress}`),
    },
    controller.signal,
  );
  return { outcome, steps, projects };
}

describe('publishing an edit', () => {
  it('saves, begins the saved revision, renders and completes with the kept source ranges', async () => {
    const { services, calls } = fake_core();
    const { outcome, steps, projects } = run(services);
    expect(await outcome).toEqual({ kind: 'published' });
    expect(calls).toEqual(['begin p1 7 v-abcdef', 'finish p1 7 7500 [{"startMs":500,"endMs":2000},{"startMs":3000,"endMs":9000}] v-abcdef 5']);
    expect(steps).toEqual(['0:0', '1:0', '1:0.5', '2:0']);
    expect(projects).toEqual(['rendering', 'ready']);
  });

  it('reports a refused completion to the core with the refusal, and survives a failing report', async () => {
    const refusal = 'The version changed while rendering. Publish again to include the latest edits.';
    const { services, calls } = fake_core({ finish: refusal });
    expect(await run(services).outcome).toEqual({ kind: 'failed', message: refusal, canceled: false });
    expect(calls.at(-1)).toBe(`fail p1 7 v-abcdef ${refusal}`);
    const failing = fake_core({ finish: refusal, fail: true });
    expect(await run(failing.services).outcome).toMatchObject({ kind: 'failed', message: refusal });
  });

  it('calls a cancellation by its name, also when the render had already finished', async () => {
    const controller = new AbortController();
    const { services, calls } = fake_core();
    const { outcome } = run(services, {
      controller,
      render: async () => {
        controller.abort();
        return new Blob(['video']);
      },
    });
    expect(await outcome).toEqual({ kind: 'failed', message: PUBLISH_CANCELED, canceled: true });
    expect(calls).toEqual(['begin p1 7 v-abcdef', `fail p1 7 v-abcdef ${PUBLISH_CANCELED}`]);
  });

  it('reports nothing when the save before the begin fails', async () => {
    const { services, calls } = fake_core();
    const adapter = desktop_publishing(services, { projectId: 'p1', versionId: null, sourceDurationMs: 10_000 });
    const outcome = await run_publish(
      {
        adapter,
        save: () => Promise.reject(new Error('Could not save the project')),
        render: () => Promise.reject(new Error('not reached')),
        project: () => undefined,
        step: () => undefined,
      },
      new AbortController().signal,
    );
    expect(outcome).toEqual({ kind: 'failed', message: 'Could not save the project', canceled: false });
    expect(calls).toEqual([]);
  });
});

describe('publish details', () => {
  it.each([
    [{ muted: true, gain: 1 }, 0],
    [{ muted: false, gain: 0 }, 0],
    [{ muted: false, gain: 0.5 }, 2],
  ])('the audio ranges of sound %j number %i', (audio, count) => {
    expect(publish_audio_ranges({ ...EDIT, audio: { ...EDIT.audio, ...audio } }, 10_000)).toHaveLength(count);
  });

  it('calls a published file current only for the edit revision it was rendered from', () => {
    const version = { id: 'v-abcdef', name: 'Short', editRevision: 3, published: { file: 'versions/v-abcdef/published.mp4', editRevision: 3 } };
    const project = project_fixture({ editRevision: 5, published: { file: 'published.mp4', editRevision: 4 }, versions: [version] });
    expect(published_is_current(project, null)).toBe(false);
    expect(published_is_current(project, 'main')).toBe(false);
    expect(published_is_current(project, 'v-abcdef')).toBe(true);
    expect(published_is_current(project_fixture({ editRevision: 4, published: { file: 'published.mp4', editRevision: 4 } }), null)).toBe(true);
  });
});
