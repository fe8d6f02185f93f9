import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { error_text } from '../../../common/error_text';
import { openable_link } from '../../../common/openable_link';
import { SafeStorage } from '../../../common/safe_storage';
import { read_project_entry } from '../../../common/project/project_entry';
import { MAIN_VERSION_ID } from '../../../common/project/version_entries';
import { toast } from '../../../common/ui/toast';
import { useWindowServices } from '../../../desktop/window_context';
import { edit_timeline_map } from '../../../edit_model/tracks/edit_timeline';
import { read_version_edit, type VersionEdit } from '../../../edit_model/versions/read_version_edit';
import { edit_render_input } from '../edit_source';
import { gif_from_edit } from '../gif/gif_from_edit';
import { gif_from_video } from '../../../render/gif/gif_from_video';
import { gif_support } from '../gif/gif_support';
import { GIF_MAX_MS } from '../../../render/gif/gif_settings';
import { useGifSettings } from '../gif/use_gif_settings';
import { EXPORT_FORMATS, type ExportFormatId } from '../formats/export_formats';
import { is_cancellation } from '../pipeline/cancellation';
import { encodes_in_core, export_edited_video, export_run_support, record_edited_video } from '../pipeline/export_edited_video';
import type { ExportRequest } from '../pipeline/export_request';
import { core_format_probe, probe_export_formats, type FormatProbeResult } from '../pipeline/format_probe';
import { file_size } from '../pipeline/ranged_reader';
import { realtime_support } from '../pipeline/realtime_record';
import { web_view_encoder_probe } from '../pipeline/encoder_choice';
import { export_jobs, job_base_name, SHAPES, type ExportJob, type ShapeId } from './export_jobs';
import { ExportQueue } from './export_queue';
import { apply_version_settings, EXPORT_SETTINGS_KEY, read_stored_export_settings, stored_export_settings, type ExportSettings } from './export_settings';
import { CHOOSE_FOLDER_FIRST, files_not_finished, files_ready, FOLDER_NOT_CHOSEN, NOT_SAVED, PICK_FORMAT, PICK_SHAPE, TOO_SHORT, VERSION_NOT_LOADED } from './export_texts';
import type { ExportViewProps } from './export_view_props';
import { job_render_options } from './job_request';
import { run_estimate } from './run_estimate';
import { make_job_runner, type JobResult } from './job_runner';
import { plain_resolution, recorded_format, run_formats } from './plain_export';
import { export_edits, type ExportEdit } from './version_choice';

export type Destination = 'project' | 'folder';
const RENDER_SHARE = 0.75;

function idle_queue() {
  return new ExportQueue<ExportJob, JobResult>(async () => Promise.reject(new Error('nothing to run')), is_cancellation);
}

/** The export page's state and actions: settings, shapes, versions, destinations, the queue and its guard. */
export function useExportPage(props: ExportViewProps) {
  const { desktop_api } = useWindowServices();
  const { source, version, destinations, directEncoding } = props;
  const { project, editState } = source;
  const ownAspect = editState.outputAspect ?? null;
  const shapes = useMemo(() => SHAPES.filter((shape) => shape.id !== 'original' || ownAspect === null), [ownAspect]);
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [initial] = useState(() => apply_version_settings(read_stored_export_settings(storage.text(EXPORT_SETTINGS_KEY)), version?.exportSettings));
  const [settings, setSettingsState] = useState<ExportSettings>(initial.settings);
  const [gifSettings, setGifSettings] = useGifSettings();
  const [chosenShapes, setChosenShapes] = useState<ShapeId[]>(() => initial.shapes ?? [SHAPES.find((shape) => shape.aspect === ownAspect)?.id ?? 'original']);
  const openId = version?.id ?? MAIN_VERSION_ID;
  const edits = useMemo(() => export_edits(project, openId), [project, openId]);
  const [otherEdits, setOtherEdits] = useState<readonly string[]>([]);
  const [destination, setDestination] = useState<Destination>('project');
  const [folder, setFolder] = useState<string | null>(null);
  const [upload, setUpload] = useState(false);
  const [probe, setProbe] = useState<FormatProbeResult | null>(null);
  const [progressOpen, setProgressOpen] = useState(false);
  const [closeAsked, setCloseAsked] = useState(false);
  const [starting, setStarting] = useState(false);
  const [queue, setQueue] = useState(idle_queue);
  const realtime = useMemo(() => realtime_support(), []);
  const support = useMemo(() => export_run_support(directEncoding), [directEncoding]);
  const recorded = recorded_format(realtime.supported ? realtime.mimeType : null);
  const lengthMs = useMemo(() => edit_timeline_map(source.durationMs, editState.cuts, editState.trim).durationMs, [source.durationMs, editState]);
  const gif = useMemo(() => gif_support(), []);
  const gifUnavailable = gif.supported ? null : gif.reason;
  const gifOffered = lengthMs <= GIF_MAX_MS && gifUnavailable === null;

  // Only the format buttons need to know what the encoders take.
  const inCore = directEncoding && encodes_in_core({ encoder: 'auto', ...(props.coreEncoding !== undefined ? { coreEncoding: props.coreEncoding } : {}) });
  useEffect(() => {
    if (!directEncoding) return;
    if (inCore) {
      setProbe(core_format_probe());
      return;
    }
    let live = true;
    void probe_export_formats(web_view_encoder_probe()).then((result) => live && setProbe(result));
    return () => {
      live = false;
    };
  }, [directEncoding, inCore]);

  const setSettings = useCallback(
    (change: Partial<ExportSettings>) => {
      setSettingsState((current) => {
        const next = { ...current, ...change };
        storage.write(EXPORT_SETTINGS_KEY, stored_export_settings(next));
        return next;
      });
    },
    [storage],
  );

  const items = useSyncExternalStore(
    (listener) => queue.subscribe(listener),
    () => queue.snapshot,
  );
  const busy = queue.busy || starting;

  // The window guard: the core learns that an export runs, and asks before the main window closes.
  const wasBusy = useRef(false);
  const reported = useRef<typeof queue | null>(null);
  useEffect(() => {
    if (busy === wasBusy.current) return;
    wasBusy.current = busy;
    destinations.guard.setBusy(busy);
    // Once per run: a start that stopped before its queue ran says its own sentence.
    if (busy || reported.current === queue) return;
    reported.current = queue;
    const failed = items.filter((item) => item.state.kind === 'failed').length;
    const done = items.filter((item) => item.state.kind === 'done').length;
    if (failed > 0) toast.error(files_not_finished(failed));
    else if (done > 0) toast.success(files_ready(done));
  }, [busy, items, queue, destinations]);
  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let live = true;
    void destinations.guard
      .onCloseRequested(() => {
        setCloseAsked(true);
        setProgressOpen(true);
      })
      .then((stop) => (live ? (unlisten = stop) : stop()));
    return () => {
      live = false;
      unlisten?.();
    };
  }, [destinations]);
  const queueRef = useRef(queue);
  queueRef.current = queue;
  useEffect(
    () => () => {
      queueRef.current.cancelAll();
      destinations.guard.setBusy(false);
    },
    [destinations],
  );

  const chosenVersions = useMemo(() => edits.filter((edit) => otherEdits.includes(edit.id)).map(({ id, name }) => ({ id, name })), [edits, otherEdits]);
  const runFormats = useMemo(
    () => run_formats(settings.formats, directEncoding, recorded).filter((format) => format !== 'gif' || gifOffered),
    [settings.formats, directEncoding, recorded, gifOffered],
  );
  const recordedType = realtime.supported ? realtime.mimeType : null;
  // The recording's size tells the estimate how much moves on screen.
  const [sourceBytes, setSourceBytes] = useState<number | null>(null);
  const primaryAddress = edit_render_input(source, props.fileAddress).primarySrc;
  useEffect(() => {
    const abort = new AbortController();
    file_size(primaryAddress, abort.signal).then(
      (size) => setSourceBytes(size),
      () => undefined, // without it the estimate falls back to the bitrates alone
    );
    return () => abort.abort();
  }, [primaryAddress]);
  const estimate = useMemo(
    () =>
      run_estimate({
        settings,
        formats: runFormats,
        copies: chosenShapes.length * (1 + chosenVersions.length),
        durationMs: lengthMs,
        sourceWidth: project.width,
        sourceHeight: project.height,
        hasAudio: !editState.audio.muted,
        recordedType: directEncoding ? null : recordedType,
        sourceBytes,
        sourceDurationMs: source.durationMs,
        gif: gifSettings,
      }),
    [settings, runFormats, chosenShapes, chosenVersions, lengthMs, project, editState, directEncoding, recordedType, sourceBytes, source.durationMs, gifSettings],
  );
  const jobs = useMemo(() => export_jobs({ shapes: chosenShapes, formats: runFormats, versions: chosenVersions, upload }), [chosenShapes, runFormats, chosenVersions, upload]);
  const blocked =
    chosenShapes.length === 0
      ? PICK_SHAPE
      : runFormats.length === 0
        ? PICK_FORMAT
        : lengthMs < 100
          ? TOO_SHORT
          : !support.supported
            ? support.reason
            : destination === 'folder' && folder === null
              ? CHOOSE_FOLDER_FIRST
              : null;

  /** The other edits of the run, read afresh from the core. */
  const loadOtherEdits = async (): Promise<ReadonlyMap<string, VersionEdit>> => {
    const loaded = new Map<string, VersionEdit>();
    if (chosenVersions.length === 0) return loaded;
    const entry = read_project_entry(await desktop_api.getProject(project.id));
    if (entry === null) throw new Error(VERSION_NOT_LOADED);
    const open = { editState, zoomEffects: source.zoomEffects };
    const main = openId === MAIN_VERSION_ID ? open : read_version_edit(entry, MAIN_VERSION_ID, open, source.durationMs);
    for (const other of chosenVersions) loaded.set(other.id, other.id === MAIN_VERSION_ID ? main : read_version_edit(entry, other.id, main, source.durationMs));
    return loaded;
  };

  const runQueue = (others: ReadonlyMap<string, VersionEdit>) => {
    const run = { settings, gif: gifSettings, folder: destination === 'folder' ? folder : null };
    const jobSource = (job: ExportJob) => {
      const edit = job.version !== null ? others.get(job.version.id) : undefined;
      return edit !== undefined ? { ...source, ...edit } : source;
    };
    const request = (job: ExportJob, signal: AbortSignal, onProgress: (fraction: number) => void): ExportRequest => ({
      ...edit_render_input(jobSource(job), props.fileAddress),
      ...job_render_options(job, run.settings, run.gif.maxWidth, directEncoding),
      ...(props.coreEncoding !== undefined ? { coreEncoding: props.coreEncoding } : {}),
      signal,
      onProgress: (record) => onProgress(record.progress),
    });
    const runner = make_job_runner({
      baseName: (job) => job_base_name(version?.title ?? project.title, job.version),
      render: async (job, signal, progress) => {
        if (job.format === 'gif' && gif.supported && !gif.recorded) {
          return { blob: await gif_from_edit(request(job, signal, () => undefined), run.gif, { onProgress: (fraction) => progress(fraction, 'Encoding GIF') }), extension: 'gif' };
        }
        if (job.format === 'gif') {
          const video = await record_edited_video(request(job, signal, (fraction) => progress(fraction * RENDER_SHARE, 'Rendering')));
          const { editState: edit, durationMs } = jobSource(job);
          const blob = await gif_from_video(video, run.gif, {
            signal,
            lengthMs: edit_timeline_map(durationMs, edit.cuts, edit.trim).durationMs,
            onProgress: (fraction) => progress(RENDER_SHARE + fraction * (1 - RENDER_SHARE), 'Encoding GIF'),
          });
          return { blob, extension: 'gif' };
        }
        const result = await export_edited_video(request(job, signal, (fraction) => progress(fraction, 'Rendering')));
        return { blob: result.blob, extension: result.extension, ...(result.fallbackReason !== undefined ? { fallbackReason: result.fallbackReason } : {}) };
      },
      save: (fileName, blob) => (run.folder !== null ? destinations.folder.saveTo(run.folder, fileName, blob) : destinations.folder.save(fileName, blob)),
      upload: async (job, fileName, blob, progress) =>
        (await destinations.cloud.upload({ fileName, blob, aspect: job.shape.aspect, durationMs: lengthMs, onProgress: progress })) ?? '',
    });
    const next = new ExportQueue<ExportJob, JobResult>(runner, is_cancellation);
    setQueue(next);
    next.start(jobs);
  };

  const start = async () => {
    if (blocked !== null || busy) return;
    setStarting(true);
    try {
      try {
        await props.save();
      } catch (error) {
        toast.error(error_text(error, NOT_SAVED));
        return;
      }
      void desktop_api.updateVersion(project.id, openId, { exportSettings: { ...settings, shapes: chosenShapes } }).catch(() => undefined);
      let others: ReadonlyMap<string, VersionEdit>;
      try {
        others = await loadOtherEdits();
      } catch (error) {
        toast.error(error_text(error, VERSION_NOT_LOADED));
        return;
      }
      runQueue(others);
      setProgressOpen(true);
    } finally {
      setStarting(false);
    }
  };

  const chooseFolder = async () => {
    try {
      const picked = await destinations.folder.choose();
      if (picked !== null) {
        setFolder(picked);
        setDestination('folder');
      }
    } catch (error) {
      toast.error(error_text(error, FOLDER_NOT_CHOSEN));
    }
  };

  const stopAndClose = async () => {
    queue.cancelAll();
    await queue.idle();
    destinations.guard.setBusy(false);
    setCloseAsked(false);
    setProgressOpen(false);
    await destinations.guard.closeWindow();
  };

  const formatSupport = (id: ExportFormatId) => (probe === null ? null : probe.formats[id]);

  return {
    settings,
    setSettings,
    gifSettings,
    setGifSettings,
    gifOffered,
    gifUnavailable,
    shapes,
    chosenShapes,
    setChosenShapes,
    edits,
    openId,
    otherEdits,
    setOtherEdits,
    destination,
    setDestination,
    folder,
    chooseFolder,
    upload,
    setUpload,
    probe,
    formatSupport,
    support,
    directEncoding,
    /** What the recorder records, where every file is recorded in real time. */
    recorded,
    estimate,
    plainResolution: plain_resolution(settings.resolution),
    runFormats,
    lengthMs,
    jobs,
    blocked: blocked ?? (jobs.length === 0 ? PICK_FORMAT : null),
    busy,
    start,
    queue,
    items,
    progressOpen,
    setProgressOpen: (open: boolean) => setProgressOpen(open || busy),
    closeAsked,
    keepExporting: () => setCloseAsked(false),
    stopAndClose,
    reveal: destinations.folder.reveal,
    /** Opens an upload's link in the browser, only when it is a web address. */
    openLink: (link: string | null) => {
      const address = openable_link(link);
      if (address !== null) void desktop_api.openUrl(address).catch(() => undefined);
    },
    formats: EXPORT_FORMATS,
  };
}

export type ExportPageModel = ReturnType<typeof useExportPage>;
export type { ExportEdit };
