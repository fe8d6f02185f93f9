import { ListPlus, Plus } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { is_record } from '../../common/guide/capture_event';
import { guide_from_recording } from '../../common/guide/guide_from_recording';
import type { StepBlock } from '../../common/guide/guide_types';
import { new_step_block } from '../../common/guide/new_blocks';
import { pending_frame_at } from '../../common/guide/pending_frames';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { EmptyState } from '../../common/ui/empty_state';
import { Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import type { WorkingEditState } from '../../edit_model/state/edit_state_types';
import { type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { edit_render_input } from '../export/edit_source';
import { open_frame_grabber } from '../export/pipeline/frame_grabber';
import { add_recording_steps, type RecordingCopy } from './add_recording_steps';

export interface AddToGuidePanelProps {
  readonly project: ProjectEntry;
  readonly editState: WorkingEditState;
  readonly zoomEffects: readonly unknown[];
  readonly durationMs: number;
  readonly hasCameraLayer: boolean;
  readonly cursorSamples: readonly (readonly number[])[];
  readonly map: EditTimelineMap;
  readonly playheadMs: () => number;
}

interface GuideRow {
  readonly sopId: string;
  readonly title: string;
  readonly steps: number;
}

const NO_STEPS = 'This recording has no clicks to make steps of';
const LIST_FAILED = 'Your guides could not be listed';

/** The account's guides that are not archived; a missing step count counts as 0. */
export function read_guide_rows(reply: unknown): GuideRow[] {
  if (!Array.isArray(reply)) return [];
  return reply.flatMap((guide): GuideRow[] => {
    if (!is_record(guide) || typeof guide._id !== 'string' || guide.status === 'archived') return [];
    const steps = typeof guide.stepCount === 'number' && Number.isFinite(guide.stepCount) ? guide.stepCount : 0;
    return [{ sopId: guide._id, title: typeof guide.title === 'string' && guide.title !== '' ? guide.title : 'Untitled guide', steps }];
  });
}

const same_site = (a: string, b: string) => a.trim().replace(/\/+$/, '').toLowerCase() === b.trim().replace(/\/+$/, '').toLowerCase();

/** The video editor's panel that adds the recording's clicks, or the frame at the playhead, to a guide on Vantorix. */
export function AddToGuidePanel(props: AddToGuidePanelProps) {
  const { desktop_api, bridge } = useWindowServices();
  const cloud = useCloud();
  const navigate = useNavigate();
  const [guides, setGuides] = useState<readonly GuideRow[] | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const [title, setTitle] = useState('');
  const [progress, setProgress] = useState<string | null>(null);
  const [reads, setReads] = useState(0);
  const signedIn = backend_ready(cloud);

  useEffect(() => {
    if (!signedIn) return;
    let live = true;
    desktop_api.editorSopCall('list', {}).then(
      (reply) => live && setGuides(read_guide_rows(reply)),
      (error: unknown) => {
        if (!live) return;
        setGuides([]);
        toast.error(LIST_FAILED, { description: error_text(error, '') || undefined });
      },
    );
    return () => {
      live = false;
    };
  }, [desktop_api, signedIn, reads]);

  const { project, map } = props;
  const recording = useMemo<RecordingCopy>(() => {
    const copy = project.cloud;
    const webUrl = cloud.settings?.webUrl ?? '';
    const linked = copy !== null && webUrl !== '' && same_site(copy.server, webUrl);
    return {
      copy: linked ? { videoId: copy.videoId, sameEdit: copy.editRevision === project.editRevision } : null,
      toEdited: (sourceMs) => source_to_edited_ms(map, sourceMs),
    };
  }, [project, map, cloud.settings]);

  const add = useCallback(
    async (sopId: string, steps: readonly StepBlock[]) => {
      if (steps.length === 0) {
        toast(NO_STEPS);
        return;
      }
      setProgress('Opening the recording…');
      const grabber = await open_frame_grabber(
        edit_render_input(
          {
            project,
            editState: props.editState,
            zoomEffects: props.zoomEffects,
            durationMs: props.durationMs,
            hasCameraLayer: props.hasCameraLayer,
            cursorSamples: props.cursorSamples,
            captions: null,
          },
          (path) => bridge.convertFileSrc(path, 'asset'),
        ),
      );
      try {
        const result = await add_recording_steps(sopId, steps, recording, {
          grab: (timeMs, raw) => grabber.grab(timeMs, { raw }),
          images: {
            upload: async (blob, width, height) => {
              const reply = await desktop_api.editorSopFrame(sopId, blob, { width, height, role: 'image' });
              if (!is_record(reply) || typeof reply.assetId !== 'string') throw new Error('Vantorix did not name the uploaded frame');
              return { assetId: reply.assetId };
            },
            // Steps from clicks carry no drawn marks; a mark reaching here is a fault, said as one.
            render: () => Promise.reject(new Error('Marks are not drawn on frames added here')),
            recognize: async (picture) => {
              const answer = await desktop_api.recognizeTextBytes(picture);
              return is_record(answer) && Array.isArray(answer.lines) ? answer.lines : [];
            },
          },
          call: (call, args) => desktop_api.editorSopCall(call, args),
          failureText: (error) => error_text(error, ''),
          onProgress: (done, total) => setProgress(`Rendering frame ${done} of ${total}…`),
        });
        const guide = guides?.find((row) => row.sopId === sopId)?.title ?? 'the guide';
        toast.success(`Added ${result.added} ${result.added === 1 ? 'step' : 'steps'} to ${guide}`, {
          description: result.failedFrames > 0 ? `${result.failedFrames} ${result.failedFrames === 1 ? 'frame' : 'frames'} could not be rendered.` : undefined,
          action: { label: 'Open', onClick: () => navigate({ name: 'guide', id: sopId }) },
        });
        setReads((n) => n + 1);
      } catch (error) {
        toast.error('The steps could not be added', { description: error_text(error, '') || undefined });
      } finally {
        grabber.dispose();
        setProgress(null);
      }
    },
    [bridge, desktop_api, guides, navigate, project, props.cursorSamples, props.durationMs, props.editState, props.hasCameraLayer, props.zoomEffects, recording],
  );

  const from_clicks = (sopId: string) => {
    const drafted = guide_from_recording({
      durationMs: props.durationMs,
      clicks: props.editState.interactions.clicks.map(({ startMs, x, y }) => ({ startMs, x, y })),
      keys: props.editState.interactions.keys.map(({ startMs, label }) => ({ startMs, label })),
      words: [],
      cuts: props.editState.cuts,
      trim: props.editState.trim,
    });
    const steps = drafted.kind === 'clicks' ? drafted.blocks.filter((block): block is StepBlock => block.kind === 'step') : [];
    void add(sopId, steps).catch((error: unknown) => {
      setProgress(null);
      toast.error('The steps could not be added', { description: error_text(error, '') || undefined });
    });
  };
  const from_playhead = (sopId: string) => {
    const at = props.playheadMs();
    void add(sopId, [new_step_block(at, { pendingFrame: pending_frame_at(at) })]).catch((error: unknown) => {
      setProgress(null);
      toast.error('The frame could not be added', { description: error_text(error, '') || undefined });
    });
  };
  const create = async () => {
    setProgress('Making the guide…');
    try {
      const reply = await desktop_api.editorSopCall('create', { title: title.trim() });
      const sopId = is_record(reply) && typeof reply.sopId === 'string' ? reply.sopId : null;
      if (sopId === null) throw new Error('Vantorix did not name the new guide');
      setGuides((known) => [{ sopId, title: title.trim(), steps: 0 }, ...(known ?? [])]);
      setChosen(sopId);
      setTitle('');
    } catch (error) {
      toast.error('The guide could not be made', { description: error_text(error, '') || undefined });
    } finally {
      setProgress(null);
    }
  };

  if (!signedIn) {
    return (
      <div className="p-4" data-add-to-guide>
        <EmptyState icon={<ListPlus />} title="Add to a guide" body="Sign in to Vantorix to add this recording's steps to a guide." action={<Button onClick={cloud.signIn}>Sign in</Button>} />
      </div>
    );
  }
  const busy = progress !== null;
  return (
    <div className="flex flex-col gap-4 p-4" data-add-to-guide>
      <div className="flex flex-col gap-1">
        <h2 className="text-sm font-semibold text-fg">Add to a guide</h2>
        <p className="text-xs text-fg-subtle">
          {recording.copy === null ? 'Steps are added without a video: share the recording to link them to it.' : "Steps link to the recording's copy on Vantorix."}
        </p>
      </div>
      {guides === null ? (
        <Spinner label="Listing your guides" />
      ) : (
        <ul className="flex max-h-72 flex-col divide-y divide-line overflow-y-auto rounded-lg border border-line" aria-label="Guides">
          {guides.length === 0 && <li className="px-3 py-2 text-sm text-fg-subtle">No guides yet. Make one below.</li>}
          {guides.map((guide) => (
            <li key={guide.sopId}>
              <button
                type="button"
                aria-pressed={chosen === guide.sopId}
                disabled={busy}
                onClick={() => setChosen(guide.sopId)}
                className={cn('flex w-full items-center gap-2 px-3 py-2 text-left text-sm', chosen === guide.sopId ? 'bg-primary/10 text-fg' : 'text-fg-muted hover:bg-surface-hover')}
                data-guide-row={guide.sopId}
              >
                <span className="min-w-0 flex-1 truncate">{guide.title}</span>
                <span className="shrink-0 text-xs text-fg-subtle">{guide.steps} steps</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <form
        className="flex items-center gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          void create();
        }}
      >
        <Input aria-label="New guide title" placeholder="New guide title" value={title} maxLength={160} onChange={(event) => setTitle(event.target.value)} />
        <Button type="submit" size="sm" variant="outline" disabled={busy || title.trim() === ''}>
          <Plus /> New guide
        </Button>
      </form>
      <div className="flex flex-col gap-2">
        <Button disabled={busy || chosen === null} onClick={() => chosen !== null && from_clicks(chosen)}>
          <ListPlus /> Add steps from the clicks
        </Button>
        <Button variant="outline" disabled={busy || chosen === null} onClick={() => chosen !== null && from_playhead(chosen)}>
          Add the frame at the playhead
        </Button>
        {progress !== null && (
          <p className="flex items-center gap-2 text-xs text-fg-muted" role="status">
            <Spinner size="sm" /> {progress}
          </p>
        )}
      </div>
    </div>
  );
}
