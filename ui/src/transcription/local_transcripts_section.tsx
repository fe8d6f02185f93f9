import { Captions, Search } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { error_text } from '../common/error_text';
import { format_duration } from '../common/format';
import { type ProjectEntry, read_project_entries } from '../common/project/project_entry';
import { Badge } from '../common/ui/badge';
import { Button } from '../common/ui/button';
import { EmptyState } from '../common/ui/empty_state';
import { Input } from '../common/ui/field';
import { Segmented } from '../common/ui/segmented';
import { Spinner } from '../common/ui/spinner';
import { toast } from '../common/ui/toast';
import { Tooltip } from '../common/ui/tooltip';
import { useNavigate } from '../desktop/router/router_context';
import { useWindowServices } from '../desktop/window_context';
import { start_local_transcription } from './start_local_transcription';
import { TranscriptionProgressBar } from './transcription_progress_bar';
import {
  filter_counts,
  first_download_note,
  local_transcript_rows,
  type LocalTranscriptRow,
  reading_audio_event,
  read_transcription_settings_reply,
  row_engine_text,
  type RowFilter,
  type RowStatus,
  transcription_stage_text,
  type TranscriptionProgress,
  visible_rows,
  type WhisperModelEntry,
  word_count_text,
} from './transcription_model';
import { useStartServices } from './use_start_services';
import { useTranscriptionProgress } from './use_transcription_progress';
import { PLACES } from '../common/platform_names';
import { user_locale } from '../common/user_locale';

const COULD_NOT_START = 'Could not start transcription';
const BADGES: Readonly<Record<RowStatus, { readonly label: string; readonly tone: 'success' | 'primary' | 'danger' | 'neutral' }>> = {
  ready: { label: 'Ready', tone: 'success' },
  running: { label: 'Transcribing', tone: 'primary' },
  failed: { label: 'Needs attention', tone: 'danger' },
  none: { label: 'Not transcribed', tone: 'neutral' },
};


/** The recordings of this computer's library with their transcripts, started and stopped here. */
export function LocalTranscriptsSection() {
  const { desktop_api } = useWindowServices();
  const services = useStartServices();
  const navigate = useNavigate();
  const [projects, setProjects] = useState<readonly ProjectEntry[] | null>(null);
  const [events, setEvents] = useState<Readonly<Record<string, TranscriptionProgress>>>({});
  const [starting, setStarting] = useState<ReadonlySet<string>>(new Set());
  const [filter, setFilter] = useState<RowFilter>('all');
  const [search, setSearch] = useState('');
  const [model, setModel] = useState<WhisperModelEntry | null>(null);

  const refresh = useCallback(() => {
    desktop_api.listProjects().then(
      (reply) => setProjects(read_project_entries(reply)),
      () => {
        toast.error('Could not read your recordings');
        setProjects([]);
      },
    );
    desktop_api.transcriptionSettings().then(
      (reply) => {
        const settings = read_transcription_settings_reply(reply);
        setModel(settings?.models.find((entry) => entry.id === settings.model) ?? null);
      },
      () => undefined,
    );
  }, [desktop_api]);

  useEffect(() => {
    refresh();
    window.addEventListener('focus', refresh);
    return () => window.removeEventListener('focus', refresh);
  }, [refresh]);

  useTranscriptionProgress((event) => {
    setEvents((last) => ({ ...last, [event.projectId]: event }));
    if (event.stage === 'done' || event.stage === 'error') refresh();
  });

  const rows = useMemo(() => local_transcript_rows(projects ?? []), [projects]);
  const counts = filter_counts(rows);
  const shown = visible_rows(rows, filter, search);

  const start = async (project: ProjectEntry) => {
    setStarting((ids) => new Set(ids).add(project.id));
    setEvents(({ [project.id]: _forgotten, ...rest }) => rest);
    try {
      const answered = await start_local_transcription(services, project, () =>
        setEvents((last) => ({ ...last, [project.id]: reading_audio_event(project.id) })),
      );
      setProjects((list) => list?.map((entry) => (entry.id === answered.id ? answered : entry)) ?? list);
    } catch (error) {
      toast.error(error_text(error, COULD_NOT_START));
    } finally {
      setStarting((ids) => {
        const next = new Set(ids);
        next.delete(project.id);
        return next;
      });
    }
  };

  return (
    <section className="flex flex-col gap-4" data-local-transcripts="">
      <div className="flex flex-wrap items-center gap-3">
        <h2 className="mr-auto text-base font-semibold text-fg">On {PLACES.this_computer}</h2>
        <Segmented<RowFilter>
          label="Show transcripts"
          className="w-[26rem]"
          value={filter}
          onChange={setFilter}
          options={[
            { value: 'all', label: `All ${counts.all}` },
            { value: 'ready', label: `Ready ${counts.ready}` },
            { value: 'attention', label: `Not transcribed ${counts.attention}` },
          ]}
        />
        <div className="relative w-60">
          <Search className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-fg-subtle" aria-hidden />
          <Input aria-label="Search transcripts" placeholder="Search by title" value={search} onChange={(event) => setSearch(event.target.value)} className="pl-8" />
        </div>
      </div>
      <p className="text-xs text-fg-subtle" data-local-note="">
        Transcribed on {PLACES.this_computer} with Whisper{model !== null ? ` (${model.label})` : ''}. Nothing is uploaded.
        {first_download_note(model)}{' '}
        <button type="button" className="font-medium text-primary hover:underline" onClick={() => navigate({ name: 'settings', section: 'transcription' })}>
          Change the model
        </button>
      </p>
      {projects === null ? (
        <div className="flex min-h-40 items-center justify-center">
          <Spinner label="Reading your recordings…" />
        </div>
      ) : shown.length === 0 ? (
        rows.length === 0 ? (
          <EmptyState icon={<Captions />} title="No recordings yet" body="Record or import a video, then transcribe it here or in the editor." boxed className="min-h-56" />
        ) : (
          <EmptyState icon={<Search />} title="Nothing matches" body="Try another filter or search." boxed className="min-h-56" />
        )
      ) : (
        <ul className="flex flex-col divide-y divide-line overflow-hidden rounded-xl border border-line bg-surface shadow-xs">
          {shown.map((row) => (
            <TranscriptRow
              key={row.project.id}
              row={row}
              event={events[row.project.id] ?? null}
              isStarting={starting.has(row.project.id)}
              onOpen={() => navigate({ name: 'editor', id: row.project.id })}
              onStart={() => void start(row.project)}
              onStop={() => void desktop_api.cancelTranscription(row.project.id).catch(() => undefined)}
            />
          ))}
        </ul>
      )}
    </section>
  );
}

interface TranscriptRowProps {
  readonly row: LocalTranscriptRow;
  readonly event: TranscriptionProgress | null;
  readonly isStarting: boolean;
  readonly onOpen: () => void;
  readonly onStart: () => void;
  readonly onStop: () => void;
}

function TranscriptRow({ row, event, isStarting, onOpen, onStart, onStop }: TranscriptRowProps) {
  const { project } = row;
  const running = row.status === 'running' || isStarting;
  const status: RowStatus = running ? 'running' : row.status;
  const details = [
    new Date(project.createdAt).toLocaleDateString(user_locale(), { year: 'numeric', month: 'short', day: 'numeric' }),
    ...(project.durationMs > 0 ? [format_duration(project.durationMs)] : []),
    ...(row.status === 'ready' ? [word_count_text(row.wordCount, user_locale())] : []),
    ...(row.status === 'ready' && row.engine !== null ? [row_engine_text(row.engine)] : []),
  ].join(' · ');
  return (
    <li className="flex items-center gap-4 px-4 py-3" data-transcript-row={project.id} data-row-status={status}>
      <Tooltip content="Open in the editor">
        <button type="button" onClick={onOpen} className="flex min-w-0 flex-1 flex-col items-start gap-1 text-left">
          <span className="w-full truncate text-sm font-medium text-fg">{project.title}</span>
          <span className="text-xs text-fg-subtle">{details}</span>
          {running && (
            <span className="flex w-full max-w-md flex-col gap-1.5 pt-0.5">
              <span className="text-xs text-fg-muted" data-stage-text="">
                {transcription_stage_text(event)}
              </span>
              <TranscriptionProgressBar event={event} />
            </span>
          )}
          {!running && row.status === 'failed' && <span className="text-xs text-danger">{row.errorText}</span>}
        </button>
      </Tooltip>
      <Badge tone={BADGES[status].tone}>{BADGES[status].label}</Badge>
      <div className="w-24 shrink-0 text-right">
        {running ? (
          <Button size="xs" variant="outline" disabled={isStarting} onClick={onStop}>
            Stop
          </Button>
        ) : row.status === 'failed' ? (
          <Button size="xs" variant="outline" onClick={onStart}>
            Retry
          </Button>
        ) : row.status === 'none' ? (
          <Button size="xs" variant="primary" onClick={onStart}>
            Transcribe
          </Button>
        ) : null}
      </div>
    </li>
  );
}
