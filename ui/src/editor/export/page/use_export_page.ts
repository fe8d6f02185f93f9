import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { error_text } from '../../../common/error_text';
import { project_file_path } from '../../../common/project/project_entry';
import { toast } from '../../../common/ui/toast';
import { useWindowServices } from '../../../shell/window_context';
import { edit_timeline_map } from '../../model/tracks/edit_timeline';
import { gif_from_video } from '../gif/gif_from_video';
import { DEFAULT_GIF_SETTINGS } from '../gif/gif_settings';
import { EXPORT_FORMATS, type ExportFormatId } from '../formats/export_formats';
import { is_cancellation } from '../pipeline/cancellation';
import { edited_export_support, export_edited_video, record_edited_video } from '../pipeline/export_edited_video';
import type { ExportRequest } from '../pipeline/export_request';
import { probe_export_formats, type FormatProbeResult } from '../pipeline/format_probe';
import { web_view_encoder_probe } from '../pipeline/encoder_choice';
import { export_jobs, job_base_name, SHAPES, upload_title, type ExportJob, type ShapeId } from './export_jobs';
import { ExportQueue } from './export_queue';
import { apply_version_settings, EXPORT_SETTINGS_KEY, read_stored_export_settings, stored_export_settings, type ExportSettings } from './export_settings';
import { CHOOSE_FOLDER_FIRST, FOLDER_NOT_CHOSEN, files_not_finished, files_ready, NOT_SAVED, PICK_FORMAT, PICK_SHAPE, SIGN_IN_FIRST, TOO_SHORT } from './export_texts';
import type { ExportViewProps } from './export_view_props';
import { make_job_runner, type JobResult } from './job_runner';

export type Destination = 'project' | 'folder';

function read_local(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write_local(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // The settings then start from their defaults next time; nothing else depends on them.
  }
}

function record_of(value: unknown): Record<string, unknown> {
  return typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
}

/** The export page's state and actions: settings, shapes, destinations, the queue and its guard. */
export function useExportPage(props: ExportViewProps) {
  const { desktop_api, bridge, listeners } = useWindowServices();
  const { project, version, editState } = props;
  const ownAspect = editState.outputAspect ?? null;
  const shapes = useMemo(() => SHAPES.filter((shape) => shape.id !== 'original' || ownAspect === null), [ownAspect]);
  const initial = useMemo(() => apply_version_settings(read_stored_export_settings(read_local(EXPORT_SETTINGS_KEY)), version?.exportSettings), [version]);
  const [settings, setSettingsState] = useState<ExportSettings>(initial.settings);
  const [chosenShapes, setChosenShapes] = useState<ShapeId[]>(() => initial.shapes ?? [SHAPES.find((shape) => shape.aspect === ownAspect)?.id ?? 'original']);
  const [destination, setDestination] = useState<Destination>('project');
  const [folder, setFolder] = useState<string | null>(null);
  const [upload, setUpload] = useState(false);
  const [probe, setProbe] = useState<FormatProbeResult | null>(null);
  const [progressOpen, setProgressOpen] = useState(false);
  const [closeAsked, setCloseAsked] = useState(false);
  const [starting, setStarting] = useState(false);
  const support = useMemo(() => edited_export_support(), []);
  const lengthMs = useMemo(() => edit_timeline_map(props.durationMs, editState.cuts, editState.trim).durationMs, [props.durationMs, editState]);

  useEffect(() => {
    let live = true;
    void probe_export_formats(web_view_encoder_probe()).then((result) => live && setProbe(result));
    return () => {
      live = false;
    };
  }, []);

  const setSettings = useCallback((change: Partial<ExportSettings>) => {
    setSettingsState((current) => {
      const next = { ...current, ...change };
      write_local(EXPORT_SETTINGS_KEY, stored_export_settings(next));
      return next;
    });
  }, []);

  const addresses = useMemo(() => {
    const url = (name: string | null) => (name === null || name === '' ? null : bridge.convertFileSrc(project_file_path(project, name), 'asset'));
    return { primary: url(project.files.screen) ?? '', camera: props.hasCameraLayer ? url(project.files.camera) : null };
  }, [bridge, project, props.hasCameraLayer]);

  const queue = useMemo(() => {
    const request = (job: ExportJob, signal: AbortSignal, onProgress: (fraction: number) => void): ExportRequest => ({
      primarySrc: addresses.primary,
      ...(addresses.camera !== null ? { screenSrc: addresses.primary, cameraSrc: addresses.camera } : {}),
      durationMs: props.durationMs,
      editState,
      zoomEffects: props.zoomEffects,
      cursorTrack: props.cursorSamples,
      ...(job.shape.aspect !== null ? { aspect: job.shape.aspect } : {}),
      resolution: settings.resolution,
      ...(job.format !== 'gif' ? { format: job.format } : {}),
      frameRate: settings.frameRate,
      quality: settings.quality,
      preferHevc: settings.preferHevc,
      signal,
      onProgress: (record) => onProgress(record.progress),
    });
    const runner = make_job_runner({
      baseName: (job) => job_base_name(version?.title ?? project.title, job.version),
      render: async (job, signal, progress) => {
        if (job.format === 'gif') {
          const gif = DEFAULT_GIF_SETTINGS;
          const video = await record_edited_video({ ...request(job, signal, (f) => progress(f * 0.75, 'Rendering')), resolution: gif.maxWidth <= 1280 ? '720p' : '1080p' });
          const blob = await gif_from_video(video, gif, { signal, onProgress: (f) => progress(0.75 + f * 0.25, 'Encoding GIF') });
          return { blob, extension: 'gif' };
        }
        const result = await export_edited_video(request(job, signal, (f) => progress(f, 'Rendering')));
        return { blob: result.blob, extension: result.extension, ...(result.fallbackReason !== undefined ? { fallbackReason: result.fallbackReason } : {}) };
      },
      save: async (fileName, blob) => String(destination === 'folder' && folder !== null ? await desktop_api.saveExportToFolder(folder, fileName, blob) : await desktop_api.saveExport(project.id, fileName, blob)),
      upload: async (job, fileName, blob, progress) => {
        const account = record_of(await desktop_api.account());
        if (account.signedIn !== true) throw new Error(SIGN_IN_FIRST);
        const unlisten = await listeners.on_upload_progress((payload: unknown) => {
          const event = record_of(payload);
          if (event.projectId === project.id && event.stage === 'video' && typeof event.totalBytes === 'number' && event.totalBytes > 0) progress(Number(event.sentBytes) / event.totalBytes);
        });
        try {
          const answer = record_of(
            await desktop_api.uploadExport({
              id: project.id,
              fileName,
              title: upload_title(project.title, job.shape.aspect),
              aspect: job.shape.aspect ?? '',
              durationMs: Math.round(lengthMs),
              mimeType: blob.type || 'video/mp4',
            }),
          );
          return typeof answer.shareUrl === 'string' ? answer.shareUrl : '';
        } finally {
          unlisten();
        }
      },
    });
    return new ExportQueue<ExportJob, JobResult>(runner, is_cancellation);
    // A queue is made per run's settings; a running queue keeps the ones it started with.
  }, [addresses, destination, folder, settings, editState, props.durationMs, props.zoomEffects, props.cursorSamples, project, version, desktop_api, listeners, lengthMs]);

  const [current, setCurrent] = useState(queue);
  const active = current.busy ? current : queue;
  const items = useSyncExternalStore(
    (listener) => active.subscribe(listener),
    () => active.snapshot,
  );
  const busy = active.busy || starting;

  // The window guard: the core learns that an export runs, and asks before the main window closes.
  const wasBusy = useRef(false);
  useEffect(() => {
    if (busy === wasBusy.current) return;
    wasBusy.current = busy;
    void desktop_api.setExportBusy(busy).catch(() => undefined);
    if (busy) return;
    const failed = items.filter((item) => item.state.kind === 'failed').length;
    const done = items.filter((item) => item.state.kind === 'done').length;
    if (failed > 0) toast.error(files_not_finished(failed));
    else if (done > 0) toast.success(files_ready(done));
  }, [busy, items, desktop_api]);
  useEffect(() => {
    let unlisten: (() => void) | null = null;
    let live = true;
    void listeners.on_export_close_requested(() => {
      setCloseAsked(true);
      setProgressOpen(true);
    }).then((stop) => (live ? (unlisten = stop) : stop()));
    return () => {
      live = false;
      unlisten?.();
    };
  }, [listeners]);
  const activeRef = useRef(active);
  activeRef.current = active;
  useEffect(
    () => () => {
      activeRef.current.cancelAll();
      void desktop_api.setExportBusy(false).catch(() => undefined);
    },
    [desktop_api],
  );

  const jobs = useMemo(() => export_jobs({ shapes: chosenShapes, formats: settings.formats, versions: [], upload }), [chosenShapes, settings.formats, upload]);
  const blocked =
    chosenShapes.length === 0
      ? PICK_SHAPE
      : settings.formats.length === 0
        ? PICK_FORMAT
        : lengthMs < 100
          ? TOO_SHORT
          : !support.supported
            ? support.reason
            : destination === 'folder' && folder === null
              ? CHOOSE_FOLDER_FIRST
              : null;

  const start = async () => {
    if (blocked !== null || busy) return;
    setStarting(true);
    try {
      await props.save();
    } catch (error) {
      setStarting(false);
      toast.error(error_text(error, NOT_SAVED));
      return;
    }
    const patch = { exportSettings: { ...settings, shapes: chosenShapes } };
    void desktop_api.updateVersion(project.id, version?.id ?? 'main', patch).catch(() => undefined);
    setCurrent(queue);
    queue.start(jobs);
    setStarting(false);
    setProgressOpen(true);
  };

  const chooseFolder = async () => {
    try {
      const picked = await desktop_api.chooseExportFolder();
      if (typeof picked === 'string') {
        setFolder(picked);
        setDestination('folder');
      }
    } catch (error) {
      toast.error(error_text(error, FOLDER_NOT_CHOSEN));
    }
  };

  const stopAndClose = async () => {
    active.cancelAll();
    await active.idle();
    await desktop_api.setExportBusy(false).catch(() => undefined);
    setCloseAsked(false);
    setProgressOpen(false);
    await desktop_api.hideMain().catch(() => undefined);
  };

  const formatSupport = (id: ExportFormatId) => (probe === null ? null : probe.formats[id]);

  return {
    settings,
    setSettings,
    shapes,
    chosenShapes,
    setChosenShapes,
    destination,
    setDestination,
    folder,
    chooseFolder,
    upload,
    setUpload,
    probe,
    formatSupport,
    support,
    lengthMs,
    jobs,
    blocked,
    busy,
    start,
    queue: active,
    items,
    progressOpen,
    setProgressOpen: (open: boolean) => setProgressOpen(open || busy),
    closeAsked,
    keepExporting: () => setCloseAsked(false),
    stopAndClose,
    reveal: (path: string | null) => void desktop_api.revealPath(path ?? `${project.dir}/exports`).catch(() => undefined),
    formats: EXPORT_FORMATS,
  };
}

export type ExportPageModel = ReturnType<typeof useExportPage>;
