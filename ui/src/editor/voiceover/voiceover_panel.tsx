import { PenLine, Pause, Play, RefreshCw, Trash2, Volume2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { backend_error_text } from '../../common/error_text';
import { usePreviewPlayer } from '../../common/media/use_preview_player';
import { type AudioClip, type TranscriptSegment, voice_speed, voiceoverLines, speed_text } from '../../common/media/voiceover_lines';
import { fields, list } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Field, Textarea } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Select } from '../../common/ui/select';
import { Slider } from '../../common/ui/slider';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { chosen_voice, job_progress_text, job_running, type JobLine, line_status_text, placed_text, read_job, read_status, split_voice_key, voice_key, voiceover_clips, type VoiceProvider } from './voiceover_model';

export interface VoiceoverPanelProps {
  /** The recording's cloud video, when it has one. */
  readonly videoId: string | null;
  readonly localProjectId: string;
  readonly segments: readonly TranscriptSegment[];
  /** Opens the library's Media tab, where the made clips are kept. */
  readonly onOpenMedia: () => void;
  /** Puts the clips on the voiceover track as one step of the edit. */
  readonly onPlace: (clips: readonly AudioClip[]) => void;
  readonly playheadMs: number;
  readonly durationMs: number;
  readonly onOpenSettings: () => void;
}

type Source = 'script' | 'transcript';

const LINE_LIMIT = 300;
// The voice choice's first entry: the line keeps the voice it was made with.
const SAME_VOICE = 'same';

/** Narration from a script or the transcript: the voice and speed, the lines it makes, and their placing. */
export function VoiceoverPanel(props: VoiceoverPanelProps) {
  const answer = useBackendQuery('aiVoiceover:status');
  if (answer === undefined) return <Spinner label="Loading AI voiceover" />;
  const status = read_status(answer);
  if (!status.enabled) {
    return (
      <div className="flex flex-col gap-2 rounded-lg border border-line bg-surface-sunken/40 p-4" data-voiceover-off>
        <p className="text-sm font-medium text-fg">{status.needsKey ? 'Add a voice key to use AI voiceover' : "AI voiceover isn't available"}</p>
        {status.message !== '' && <p className="text-sm text-fg-subtle">{status.message}</p>}
        {status.needsKey && status.canManageKeys && (
          <Button size="sm" className="self-start" onClick={props.onOpenSettings}>
            Settings → AI voice
          </Button>
        )}
      </div>
    );
  }
  return <VoiceoverForm {...props} status={status} />;
}

function VoiceoverForm({ status, videoId, localProjectId, segments, onOpenMedia, onPlace, playheadMs, durationMs }: VoiceoverPanelProps & { readonly status: Extract<ReturnType<typeof read_status>, { enabled: true }> }) {
  const client = useBackendClient();
  const player = usePreviewPlayer();
  const [picked, setPicked] = useState<string | null>(null);
  const [speed, setSpeed] = useState(1);
  const [source, setSource] = useState<Source>('script');
  const [script, setScript] = useState('');
  const [busy, setBusy] = useState<string | null>(null);
  const [startedJob, setStartedJob] = useState<string | null>(null);
  const refreshed = useRef(false);
  const needsRefresh = status.providers.some((provider) => provider.stale || provider.loading);
  useEffect(() => {
    if (!needsRefresh || refreshed.current) return;
    refreshed.current = true;
    // Fresher voices are a nicety; the list shown works without them.
    client.action('aiVoiceoverActions:refreshVoices', {}).catch(() => undefined);
  }, [needsRefresh, client]);

  const voice = chosen_voice(status.providers, picked, status.defaultVoice);
  const parts = voice === null ? null : split_voice_key(voice);
  const provider: VoiceProvider | undefined = status.providers.find((one) => one.id === parts?.provider);
  const sentSpeed = voice_speed(speed, provider?.speed ?? null);
  const hasTranscript = segments.some((segment) => segment.text.trim() !== '');
  const prepared = voiceoverLines(source, script, segments);
  const recent = useBackendQuery('aiVoiceover:recentJobs', { ...(videoId === null ? {} : { videoId }), localProjectId, limit: 1 });
  const newest = list(recent).map((entry) => (typeof entry === 'string' ? entry : fields(entry)?._id ?? fields(entry)?.jobId)).find((id): id is string => typeof id === 'string');
  const jobId = startedJob ?? newest ?? null;

  const act = async (name: string, call: () => Promise<void>, fallback: string) => {
    if (busy !== null) return;
    setBusy(name);
    try {
      await call();
    } catch (error) {
      toast.error(backend_error_text(error, fallback));
    } finally {
      setBusy(null);
    }
  };
  const voiceArgs = parts === null ? null : { provider: parts.provider, voice: parts.voice, ...(provider?.speed === null ? {} : { speed: sentSpeed }) };
  const generate = () =>
    act(
      'generate',
      async () => {
        if (voiceArgs === null || prepared.error !== null) return;
        const sourceArg = source === 'script' ? { kind: 'script', text: script } : videoId !== null ? { kind: 'videoTranscript', videoId } : { kind: 'transcript', segments };
        const reply = fields(await client.mutation('aiVoiceover:generate', { source: sourceArg, ...voiceArgs, ...(videoId === null ? {} : { videoId }), localProjectId }));
        if (typeof reply?.jobId === 'string') setStartedJob(reply.jobId);
      },
      "Couldn't start the voiceover.",
    );
  const previewLine = () =>
    act(
      'preview',
      async () => {
        const first = prepared.lines[0];
        if (first === undefined || voiceArgs === null) {
          toast.error('There is nothing to read yet.');
          return;
        }
        const reply = fields(await client.action('aiVoiceoverActions:previewLine', { text: first.text, ...voiceArgs }));
        if (typeof reply?.audio !== 'string') throw new Error('no audio');
        player.play('preview', reply.audio);
      },
      "Couldn't preview the line.",
    );
  const hearVoice = () =>
    act(
      'sample',
      async () => {
        if (parts === null) return;
        const reply = fields(await client.action('aiVoiceoverActions:voiceSample', { provider: parts.provider, voice: parts.voice }));
        if (typeof reply?.url !== 'string') throw new Error('no sample');
        player.play('sample', reply.url);
      },
      "Couldn't play the voice sample.",
    );

  const voiceOptions = status.providers.flatMap((one) => one.voices.map((option) => ({ value: voice_key(one.id, option.id), label: `${one.label} — ${option.name}${option.description === '' ? '' : `: ${option.description}`}` })));
  const counter = prepared.error !== null ? (source === 'script' && script.trim() === '' ? 'One clip per sentence, up to 300 characters each.' : prepared.error) : `${prepared.lines.length} ${prepared.lines.length === 1 ? 'line' : 'lines'}`;
  return (
    <div className="flex flex-col gap-4" data-voiceover-panel>
      <div className="flex items-end gap-2">
        <Field label="Voice" className="flex-1">
          <Select value={voice ?? ''} options={voiceOptions} onValueChange={setPicked} />
        </Field>
        <Button onClick={() => void hearVoice()} disabled={busy !== null || parts === null}>
          <Volume2 />
          Hear this voice
        </Button>
      </div>
      {provider !== undefined && (
        <p className="-mt-2 text-xs text-fg-subtle">
          {provider.label}
          {provider.sourceLabel === '' ? '' : ` · ${provider.sourceLabel}`}
          {provider.loading ? ' · loading more voices…' : ''}
        </p>
      )}
      {provider?.speed ? (
        <Slider label="Speed" value={sentSpeed} min={provider.speed.min} max={provider.speed.max} step={0.05} shown={speed_text(sentSpeed)} onChange={setSpeed} />
      ) : (
        <p className="text-xs text-fg-subtle">This voice reads at its natural pace (the ElevenLabs model has no speed setting).</p>
      )}
      <Segmented
        label="Source"
        value={source}
        onChange={setSource}
        options={[
          { value: 'script', label: 'Type a script' },
          { value: 'transcript', label: "Use this video's transcript", disabled: !hasTranscript },
        ]}
      />
      {source === 'script' ? (
        <Textarea aria-label="Script" rows={5} maxLength={status.maxScriptChars} value={script} onChange={(event) => setScript(event.target.value)} placeholder="Type or paste what the voice should say." />
      ) : (
        <p className="text-sm text-fg-muted">The whole transcript is read, one clip per sentence, with the time each sentence was spoken.</p>
      )}
      {!hasTranscript && source === 'script' && <p className="-mt-2 text-xs text-fg-subtle">This video has no transcript yet</p>}
      <div className="flex items-center gap-2">
        <p className={prepared.error !== null && script.trim() !== '' ? 'flex-1 text-xs text-danger' : 'flex-1 text-xs text-fg-subtle'} data-voiceover-counter>
          {counter}
        </p>
        {status.usage !== '' && <span className="text-xs text-fg-subtle">{status.usage}</span>}
        <Button onClick={() => void previewLine()} disabled={busy !== null}>
          {busy === 'preview' ? <Spinner size="sm" /> : <Play />}
          Preview a line
        </Button>
        <Button variant="primary" onClick={() => void generate()} disabled={busy !== null || prepared.error !== null || voiceArgs === null}>
          {busy === 'generate' && <Spinner size="sm" />}
          Generate
        </Button>
      </div>
      {jobId !== null && <JobView jobId={jobId} player={player} providers={status.providers} onOpenMedia={onOpenMedia} onPlace={onPlace} playheadMs={playheadMs} durationMs={durationMs} />}
      <p className="border-t border-line pt-3 text-xs text-fg-subtle">
        Generated with AI. Voices are synthetic. {status.providerName} text-to-speech. Don't use them to impersonate a real person.
      </p>
    </div>
  );
}

interface JobViewProps extends Pick<VoiceoverPanelProps, 'onOpenMedia' | 'onPlace' | 'playheadMs' | 'durationMs'> {
  readonly jobId: string;
  readonly player: ReturnType<typeof usePreviewPlayer>;
  readonly providers: readonly VoiceProvider[];
}

function JobView({ jobId, player, providers, onOpenMedia, onPlace, playheadMs, durationMs }: JobViewProps) {
  const client = useBackendClient();
  const job = read_job(useBackendQuery('aiVoiceover:job', { jobId }));
  const [busy, setBusy] = useState(false);
  const [editing, setEditing] = useState<{ readonly index: number; readonly text: string; readonly voice: string } | null>(null);
  if (job === null) return <Spinner label="Loading the voiceover's lines" />;
  const voiceName = (line: JobLine) => providers.find((one) => one.id === line.provider)?.voices.find((one) => one.id === line.voice)?.name ?? line.voice;
  const act = async (call: () => Promise<unknown>, fallback: string) => {
    setBusy(true);
    try {
      await call();
    } catch (error) {
      toast.error(backend_error_text(error, fallback));
    } finally {
      setBusy(false);
    }
  };
  const shown = job.lines.filter((line) => line.status !== 'removed');
  const voiceChoices = providers.flatMap((one) => one.voices.map((option) => ({ value: voice_key(one.id, option.id), label: `${one.label} — ${option.name}` })));
  const made = shown.some((line) => line.status === 'done');
  const place = () => {
    const clips = voiceover_clips(job.lines, playheadMs, durationMs);
    if (clips.length === 0) return;
    onPlace(clips);
    toast.success(placed_text(clips.length));
  };
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-line p-3" aria-label="Lines" data-voiceover-job={job.id}>
      <div className="flex items-center gap-2">
        <h3 className="flex-1 text-sm font-semibold text-fg">Lines</h3>
        <span className="text-xs text-fg-subtle">{job_progress_text(job)}</span>
        {job_running(job) && (
          <Button size="xs" disabled={busy} onClick={() => void act(() => client.mutation('aiVoiceover:cancel', { jobId: job.id }), "Couldn't cancel.")}>
            Cancel
          </Button>
        )}
      </div>
      <ul className="flex max-h-64 flex-col divide-y divide-line overflow-y-auto">
        {shown.map((line) => (
          <li key={line.index} className="flex items-start gap-2 py-2" data-voiceover-line={line.index}>
            <Button size="icon-xs" variant="ghost" aria-label={`Play line ${line.index + 1}`} disabled={line.url === null} onClick={() => line.url !== null && player.play(`line-${line.index}`, line.url)}>
              {player.playing === `line-${line.index}` ? <Pause /> : <Play />}
            </Button>
            <div className="min-w-0 flex-1">
              <p className="text-sm text-fg">{line.text}</p>
              <p className="text-xs text-fg-subtle">{line_status_text(line, voiceName(line))}</p>
              {editing?.index === line.index && (
                <div className="mt-2 flex flex-col gap-2" data-line-editor>
                  <Textarea aria-label="Line text" rows={2} maxLength={LINE_LIMIT} value={editing.text} onChange={(event) => setEditing({ ...editing, text: event.target.value })} />
                  <Select
                    aria-label="Voice of the line"
                    value={editing.voice === '' ? SAME_VOICE : editing.voice}
                    options={[{ value: SAME_VOICE, label: `Same voice (${voiceName(line)} · ${line.providerLabel})` }, ...voiceChoices]}
                    onValueChange={(voice) => setEditing({ ...editing, voice: voice === SAME_VOICE ? '' : voice })}
                  />
                  <div className="flex gap-2">
                    <Button
                      size="xs"
                      variant="primary"
                      disabled={busy || editing.text.trim() === ''}
                      onClick={() => {
                        const other = editing.voice === '' ? null : split_voice_key(editing.voice);
                        void act(() => client.mutation('aiVoiceover:regenerateLine', { jobId: job.id, index: line.index, text: editing.text.trim(), ...(other === null ? {} : other) }), "Couldn't regenerate the line.").then(() => setEditing(null));
                      }}
                    >
                      Regenerate
                    </Button>
                    <Button size="xs" onClick={() => setEditing(null)}>
                      Cancel
                    </Button>
                  </div>
                </div>
              )}
            </div>
            <Button size="icon-xs" variant="ghost" aria-label={`Edit and regenerate line ${line.index + 1}`} disabled={busy} onClick={() => setEditing({ index: line.index, text: line.text, voice: '' })}>
              <PenLine />
            </Button>
            <Button size="icon-xs" variant="ghost" aria-label={`Regenerate line ${line.index + 1}`} disabled={busy} onClick={() => void act(() => client.mutation('aiVoiceover:regenerateLine', { jobId: job.id, index: line.index }), "Couldn't regenerate the line.")}>
              <RefreshCw />
            </Button>
            <Button size="icon-xs" variant="ghost" aria-label={`Delete line ${line.index + 1}`} disabled={busy} onClick={() => void act(() => client.mutation('aiVoiceover:removeLine', { jobId: job.id, index: line.index }), "Couldn't delete the line.")}>
              <Trash2 />
            </Button>
          </li>
        ))}
      </ul>
      {made && (
        <div className="flex items-center gap-2 border-t border-line pt-2">
          <p className="flex-1 text-xs text-fg-subtle">
            Saved to{' '}
            <button type="button" className="font-medium text-primary hover:underline" onClick={onOpenMedia}>
              Media
            </button>
            .
          </p>
          <Button variant="primary" size="sm" onClick={place}>
            Place on a voiceover track
          </Button>
        </div>
      )}
    </section>
  );
}
