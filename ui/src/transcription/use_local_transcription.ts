import { useCallback, useEffect, useState } from 'react';
import { error_text } from '../common/error_text';
import { type ProjectEntry, read_project_entry } from '../common/project/project_entry';
import { toast } from '../common/ui/toast';
import { platform_feature_on } from '../desktop/platform_info';
import { useWindowServices } from '../desktop/window_context';
import { start_local_transcription } from './start_local_transcription';
import { read_transcript_file, type TranscriptFile, transcript_view_of, type TranscriptView } from '../edit_model/transcript/transcript_view';
import { read_transcription_settings_reply, reading_audio_event, type TranscriptionProgress, type WhisperModelEntry } from './transcription_model';
import { useStartServices } from './use_start_services';
import { useTranscriptionProgress } from './use_transcription_progress';

const COULD_NOT_START = 'Could not start transcription';
const TRANSCRIPT_READY = 'Transcript ready. Delete words to cut them.';

export interface LocalTranscription {
  readonly project: ProjectEntry;
  readonly view: TranscriptView;
  /** The transcript file: undefined until fetched, null when there is none. */
  readonly file: TranscriptFile | null | undefined;
  readonly event: TranscriptionProgress | null;
  readonly models: readonly WhisperModelEntry[];
  readonly modelId: string;
  readonly busy: boolean;
  /** Starts a transcription; answers whether it started (a failure is shown as a toast). */
  readonly start: () => Promise<boolean>;
  readonly stop: () => void;
}

/** The transcription of the project open in the editor: its transcript, its job, start and stop. */
export function useLocalTranscription(opened: ProjectEntry, durationMs: number): LocalTranscription {
  const { desktop_api, platform } = useWindowServices();
  const services = useStartServices();
  const [project, setProject] = useState(opened);
  const [file, setFile] = useState<TranscriptFile | null | undefined>(undefined);
  const [event, setEvent] = useState<TranscriptionProgress | null>(null);
  const [models, setModels] = useState<readonly WhisperModelEntry[]>([]);
  const [modelId, setModelId] = useState('base');
  const [busy, setBusy] = useState(false);
  const id = opened.id;

  const readSettings = useCallback(() => {
    desktop_api.transcriptionSettings().then(
      (reply) => {
        const settings = read_transcription_settings_reply(reply);
        if (settings === null) return;
        setModels(settings.models);
        setModelId(settings.model);
      },
      () => undefined,
    );
  }, [desktop_api]);

  useEffect(readSettings, [readSettings]);

  useEffect(() => {
    let live = true;
    setProject(opened);
    setFile(undefined);
    desktop_api.getTranscript(id).then(
      (reply) => live && setFile(read_transcript_file(reply)),
      () => live && setFile(null),
    );
    if (platform_feature_on(platform, 'localTranscription')) {
      desktop_api.autoTranscribe(id).then(
        (queued) => {
          if (queued !== true) return;
          desktop_api.getProject(id).then((reply) => {
            const entry = read_project_entry(reply);
            if (live && entry !== null) setProject(entry);
          }, () => undefined);
        },
        () => undefined,
      );
    }
    return () => {
      live = false;
    };
    // Only a new project starts over; the editor's later copies of the same one do not.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [id, desktop_api, platform]);

  useTranscriptionProgress((progress) => {
    if (progress.projectId !== id) return;
    setEvent(progress);
    if (progress.stage !== 'done' && progress.stage !== 'error') return;
    Promise.all([desktop_api.getProject(id), desktop_api.getTranscript(id)]).then(
      ([entry, transcript]) => {
        const read = read_project_entry(entry);
        if (read !== null) setProject(read);
        setFile(read_transcript_file(transcript));
      },
      () => undefined,
    );
    readSettings();
    if (progress.stage === 'done') toast.success(TRANSCRIPT_READY);
  });

  const start = () => {
    setBusy(true);
    setEvent(null);
    return start_local_transcription(services, project, () => setEvent(reading_audio_event(id)))
      .then(
        (answered) => {
          setProject(answered);
          return true;
        },
        (error: unknown) => {
          setEvent(null);
          toast.error(error_text(error, COULD_NOT_START));
          return false;
        },
      )
      .finally(() => setBusy(false));
  };
  const stop = () => void desktop_api.cancelTranscription(id).catch(() => undefined);

  return { project, view: transcript_view_of(project, file ?? null, durationMs), file, event, models, modelId, busy, start, stop };
}
