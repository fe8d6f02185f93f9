import { type ReactNode, useCallback, useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { error_text } from '../../../common/error_text';
import { SafeStorage } from '../../../common/safe_storage';
import { Button } from '../../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../../common/ui/dialog';
import { dragRegion } from '../../../common/ui/drag_region';
import { Spinner } from '../../../common/ui/spinner';
import { TooltipProvider } from '../../../common/ui/tooltip';
import { create_annotation_ids } from '../model/annotation_ids';
import { BackgroundPresetStore } from '../model/background_presets';
import { output_size, remove_annotation, set_crop, set_resize, update_annotation } from '../model/document_operations';
import type { Backdrop, ScreenshotAnnotation, ScreenshotBackground, ScreenshotDocument } from '../model/document_types';
import { move_annotation } from '../model/annotation_geometry';
import { new_screenshot_document, normalize_screenshot_document } from '../model/screenshot_document';
import { DEFAULT_BACKGROUND } from '../model/vocabulary';
import { background_layout } from '../render/background_layout';
import type { Picture } from '../render/drawing_surface';
import type { EdgeAnalysis } from '../render/edge_analysis';
import { analyze_screenshot, IMAGE_NOT_OPENED, open_picture, render_screenshot_file, type ScreenshotFormat } from '../render/render_screenshot';
import { BackgroundPanel, type BackgroundControl } from './background_panel';
import { canvas_mapping } from './canvas_mapping';
import { CropBar } from './crop_bar';
import { applied_crop, choose_crop_aspect, type CropSession, crop_ratio, drag_crop, reset_crop, start_crop, type_crop_side, type_output_side } from './crop_session';
import {
  type EditorActionId,
  type EditorActions,
  type EditorExport,
  type EditorStatus,
  primary_action,
  SOMETHING_WENT_WRONG,
  STILL_OPENING,
  success_status,
} from './editor_actions';
import { EditorCanvas } from './editor_canvas';
import { EditorFooter } from './editor_footer';
import { history_reducer, initial_history_state } from './editor_history_state';
import { file_name_for, read_format_preference, write_format_preference } from './editor_names';
import { type EditorStyle, initial_style, style_unit } from './editor_style';
import { tool_of_annotation, type ToolId } from './editor_tools';
import { EditorTopBar } from './editor_top_bar';
import { useEditorKeys } from './use_editor_keys';
import { type StyleChange, StyleBar } from './style_bar';
import { fit_zoom, wheel_zoom, type Zoom, zoom_in, zoom_out } from './view_geometry';

export interface ScreenshotEditorProps {
  /** The untouched picture as image file data. */
  readonly picture: Blob | Uint8Array<ArrayBuffer> | ArrayBuffer;
  readonly initialDocument?: unknown;
  readonly title: string;
  readonly actions: EditorActions;
  readonly chrome?: 'web' | 'desktop';
  readonly doneLabel?: string;
  readonly headerExtra?: ReactNode;
  /** Where a status's link goes: the host's clipboard and browser; the web view's own without them. */
  readonly copyLink?: (link: string) => Promise<unknown>;
  readonly openLink?: (link: string) => Promise<unknown>;
}

interface Opened {
  readonly picture: Picture;
  readonly analysis: EdgeAnalysis | null;
  readonly preview: string | null;
}

const CLOSE_QUESTION = 'Close the editor and lose these edits?';
const PREVIEW_SIDE = 48;

function tiny_preview(picture: Picture): string | null {
  try {
    const width = 'naturalWidth' in picture ? picture.naturalWidth : picture.width;
    const height = 'naturalHeight' in picture ? picture.naturalHeight : picture.height;
    const scale = PREVIEW_SIDE / Math.max(width, height);
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(width * scale));
    canvas.height = Math.max(1, Math.round(height * scale));
    canvas.getContext('2d')?.drawImage(picture, 0, 0, canvas.width, canvas.height);
    return canvas.toDataURL('image/png');
  } catch {
    return null;
  }
}

/** Applies the options that fit the markup's kind. */
function restyle(annotation: ScreenshotAnnotation, fields: Partial<Record<string, unknown>>): ScreenshotAnnotation {
  const changes = Object.fromEntries(Object.entries(fields).filter(([key]) => key in annotation));
  if (Object.entries(changes).every(([key, value]) => (annotation as unknown as Record<string, unknown>)[key] === value)) return annotation;
  return { ...annotation, ...changes } as ScreenshotAnnotation;
}

/** The screenshot editor: marks up, crops and frames a picture, and hands the result to its host's actions. */
export function ScreenshotEditor(props: ScreenshotEditorProps) {
  const chrome = props.chrome ?? 'web';
  const [opened, setOpened] = useState<Opened | null>(null);
  const [open_error, setOpenError] = useState<string | null>(null);
  const [state, dispatch] = useReducer(history_reducer, new_screenshot_document(1, 1), initial_history_state);
  const doc = state.history.present;
  const [tool, setTool] = useState<ToolId>('arrow');
  const [style, setStyle] = useState<EditorStyle>(() => initial_style(1, 1));
  const [selected, setSelected] = useState<string | null>(null);
  const [typing, setTyping] = useState<string | null>(null);
  const [panel_open, setPanelOpen] = useState(false);
  const [crop, setCrop] = useState<CropSession | null>(null);
  const [zoom_choice, setZoomChoice] = useState<Zoom>('fit');
  const [visible, setVisible] = useState({ width: 800, height: 600 });
  const [running, setRunning] = useState<EditorActionId | null>(null);
  const [status, setStatus] = useState<EditorStatus | null>(null);
  const storage = useMemo(() => new SafeStorage(() => window.localStorage), []);
  const [format, setFormat] = useState<ScreenshotFormat>(() => read_format_preference(storage));
  const [name, setName] = useState(props.title);
  const [images, setImages] = useState<ReadonlyMap<string, { picture: Picture; url: string }>>(new Map());
  const [asking_close, setAskingClose] = useState(false);
  const ids = useMemo(() => create_annotation_ids(), []);
  const presets = useMemo(() => new BackgroundPresetStore({ storage, events: window }), [storage]);
  const [preset_list, setPresetList] = useState(() => presets.read_background_presets());
  const work_area = useRef<HTMLDivElement>(null);

  useEffect(() => presets.watch_background_presets(() => setPresetList(presets.read_background_presets())), [presets]);

  // A new picture starts everything anew.
  useEffect(() => {
    let live = true;
    setOpened(null);
    setOpenError(null);
    open_picture(props.picture instanceof Uint8Array ? props.picture : props.picture).then(
      (picture) => {
        if (!live) return;
        const size = { width: picture.width, height: picture.height };
        const document = normalize_screenshot_document(props.initialDocument ?? null, size, ids) ?? new_screenshot_document(size.width, size.height);
        dispatch({ type: 'reset', document });
        setStyle(initial_style(size.width, size.height));
        setSelected(null);
        setCrop(null);
        setOpened({ picture, analysis: analyze_screenshot(picture), preview: tiny_preview(picture) });
      },
      () => live && setOpenError(IMAGE_NOT_OPENED),
    );
    return () => {
      live = false;
    };
    // The initial document belongs to the picture it came with.
  }, [props.picture]);

  useEffect(() => () => images.forEach((image) => URL.revokeObjectURL(image.url)), []);

  useEffect(() => {
    const element = work_area.current;
    if (element === null) return;
    const measure = () => setVisible({ width: element.clientWidth, height: element.clientHeight });
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [opened !== null]);

  // Ctrl or Super with the wheel zooms the picture. The listener is the element's own and not passive
  // (React's wheel handlers are), so the web view does not zoom or scroll the whole page as well.
  const wheel_from = useRef(1);
  useEffect(() => {
    const element = work_area.current;
    if (element === null) return;
    const on_wheel = (event: WheelEvent) => {
      if (!(event.metaKey || event.ctrlKey)) return;
      event.preventDefault();
      const next = wheel_zoom(wheel_from.current, event.deltaY);
      wheel_from.current = next;
      setZoomChoice(next);
    };
    element.addEventListener('wheel', on_wheel, { passive: false });
    return () => element.removeEventListener('wheel', on_wheel);
  }, [opened !== null]);

  const picture_pictures = useMemo(() => new Map([...images].map(([id, image]) => [id, image.picture])), [images]);
  const image_urls = useMemo(() => new Map([...images].map(([id, image]) => [id, image.url])), [images]);
  const layout = useMemo(() => background_layout(doc, opened?.analysis ?? null), [doc, opened]);
  const mapping = useMemo(() => canvas_mapping(doc, layout, crop !== null), [doc, layout, crop !== null]);
  const zoom = zoom_choice === 'fit' ? fit_zoom(visible, mapping.content) : zoom_choice;
  wheel_from.current = zoom;
  const unit = style_unit(doc.width, doc.height);
  const selected_markup = selected === null ? null : (doc.annotations.find((annotation) => annotation.id === selected) ?? null);

  const change = useCallback((next: ScreenshotDocument, key: string | null = null) => dispatch({ type: 'change', document: next, key, now: Date.now() }), []);

  const apply_crop = useCallback((): ScreenshotDocument => {
    if (crop === null) return doc;
    let next = set_crop(doc, applied_crop(crop, doc));
    if (crop.output) next = set_resize(next, crop.output);
    setCrop(null);
    if (next !== doc) change(next);
    return next;
  }, [crop, doc, change]);

  const choose_tool = (next: ToolId) => {
    if (crop !== null) apply_crop();
    if (next !== 'select') setSelected(null);
    setTool(next);
  };

  const toggle_crop = () => {
    if (crop !== null) {
      apply_crop();
      return;
    }
    setSelected(null);
    setTyping(null);
    setPanelOpen(false);
    setCrop(start_crop(doc));
  };

  const toggle_panel = () => {
    if (crop !== null) apply_crop();
    setPanelOpen((open) => !open);
  };

  const make_export = useCallback(
    async (wanted: ScreenshotFormat, present: ScreenshotDocument): Promise<EditorExport> => {
      if (opened === null) throw new Error(STILL_OPENING);
      const file = await render_screenshot_file(opened.picture, present, { format: wanted, analysis: opened.analysis, backgroundPictures: picture_pictures });
      return { ...file, document: present, fileName: file_name_for(name, wanted) };
    },
    [opened, picture_pictures, name],
  );

  const run_action = async (action: EditorActionId) => {
    const handler = props.actions[action];
    if (handler === undefined || running !== null) return;
    (document.activeElement as HTMLElement | null)?.blur?.();
    const present = apply_crop();
    setStatus(null);
    setRunning(action);
    const wanted: ScreenshotFormat = action === 'save' || action === 'save-as' ? format : 'png';
    try {
      const result = await handler(make_export(wanted, present), (other) => make_export(other, present));
      setStatus(success_status(action, result));
    } catch (error) {
      setStatus({ tone: 'error', text: error_text(error, SOMETHING_WENT_WRONG) });
    } finally {
      setRunning(null);
    }
  };

  const close = () => {
    if (!props.actions.close) return;
    if (state.history.past.length > 0) setAskingClose(true);
    else props.actions.close();
  };

  const undo = () => {
    setTyping(null);
    dispatch({ type: 'undo' });
  };

  const on_style = (changed: StyleChange) => {
    setStyle((current) => ({ ...current, ...changed.style }));
    if (selected_markup && changed.markup) {
      const next = update_annotation(doc, selected_markup.id, (annotation) => restyle(annotation, changed.markup!));
      change(next, changed.key ?? null);
    }
  };

  const set_background = (background: ScreenshotBackground | null, key: string | null = null) => change({ ...doc, background }, key);
  const choose_backdrop = (backdrop: Backdrop | null, key: string | null = null) => {
    if (backdrop === null) set_background(null);
    else set_background({ ...(doc.background ?? DEFAULT_BACKGROUND), backdrop }, key);
  };
  const background_control = (control: BackgroundControl, value: number) => {
    if (doc.background) set_background({ ...doc.background, [control]: value }, `background:${control}`);
  };

  const add_image = (file: File) => {
    open_picture(file).then(
      (picture) => {
        const id = `img${Date.now().toString(36)}`;
        setImages((current) => new Map([...current, [id, { picture, url: URL.createObjectURL(file) }]]));
        choose_backdrop({ kind: 'image', imageId: id, color: '#18181b' });
      },
      () => setStatus({ tone: 'error', text: IMAGE_NOT_OPENED }),
    );
  };

  useEditorKeys({
    active: opened !== null && typing === null,
    context: {
      cropping: crop !== null,
      has_selection: selected !== null,
      can_close: props.actions.close !== undefined,
      can_copy: props.actions.copy !== undefined,
      unit,
    },
    run: (command) => {
      switch (command.kind) {
        case 'undo':
          undo();
          return;
        case 'redo':
          dispatch({ type: 'redo' });
          return;
        case 'copy':
          void run_action('copy');
          return;
        case 'save':
          void run_action('save');
          return;
        case 'save-as':
          void run_action('save-as');
          return;
        case 'primary': {
          const primary = primary_action(props.actions, props.doneLabel ?? 'Done');
          if (primary) void run_action(primary.id);
          return;
        }
        case 'zoom-in':
          setZoomChoice(zoom_in(zoom));
          return;
        case 'zoom-out':
          setZoomChoice(zoom_out(zoom));
          return;
        case 'fit':
          setZoomChoice('fit');
          return;
        case 'actual-size':
          setZoomChoice(1);
          return;
        case 'cancel-crop':
          setCrop(null);
          return;
        case 'clear-selection':
          setSelected(null);
          return;
        case 'close':
          close();
          return;
        case 'apply-crop':
          apply_crop();
          return;
        case 'delete':
          if (selected) change(remove_annotation(doc, selected));
          setSelected(null);
          return;
        case 'nudge':
          if (selected) change(update_annotation(doc, selected, (annotation) => move_annotation(annotation, command.dx, command.dy)), `nudge:${selected}`);
          return;
        case 'crop':
          toggle_crop();
          return;
        case 'background':
          toggle_panel();
          return;
        case 'tool':
          choose_tool(command.tool);
          return;
      }
    },
  });

  if (open_error !== null) {
    return (
      <div {...(chrome === 'desktop' ? dragRegion('deep') : {})} className="flex h-screen flex-col items-center justify-center gap-4 bg-canvas text-sm text-fg">
        <p role="alert">{open_error}</p>
        {props.actions.close && (
          <Button variant="outline" onClick={props.actions.close}>
            Close
          </Button>
        )}
      </div>
    );
  }
  if (opened === null) {
    return (
      <div {...(chrome === 'desktop' ? dragRegion('deep') : {})} className="flex h-screen items-center justify-center bg-canvas text-fg-muted">
        <Spinner size="lg" label="Opening the screenshot" />
      </div>
    );
  }

  const available = new Set<EditorActionId>((['done', 'copy', 'save', 'save-as', 'upload', 'recognize-text'] as const).filter((action) => props.actions[action] !== undefined));
  const style_tool = selected_markup ? tool_of_annotation(selected_markup) : tool;
  const output = output_size(doc);

  return (
    <TooltipProvider>
      <div className="flex h-screen flex-col overflow-hidden bg-canvas text-fg" data-screenshot-editor>
        <EditorTopBar
          chrome={chrome}
          tool={tool}
          onTool={choose_tool}
          cropping={crop !== null}
          onCrop={toggle_crop}
          backgroundOpen={panel_open && crop === null}
          onBackground={toggle_panel}
          canUndo={state.history.past.length > 0}
          canRedo={state.history.future.length > 0}
          onUndo={undo}
          onRedo={() => dispatch({ type: 'redo' })}
          available={available}
          running={running}
          onRun={(action) => void run_action(action)}
          format={format}
          name={name}
          onName={setName}
          onFormat={(next) => {
            setFormat(next);
            write_format_preference(storage, next);
          }}
          primary={primary_action(props.actions, props.doneLabel ?? 'Done')}
          headerExtra={props.headerExtra}
          {...(props.actions.close ? { onClose: close } : {})}
        />
        <div className="flex h-10 shrink-0 items-center border-b border-line bg-surface px-3" data-style-bar>
          {crop !== null ? (
            <CropBar
              picture={{ width: doc.width, height: doc.height }}
              rect={crop.rect}
              aspect={crop.aspect}
              output={crop.output}
              locked={crop.locked}
              onAspect={(aspect) => setCrop(choose_crop_aspect(crop, aspect, doc))}
              onCropSide={(side, value) => setCrop(type_crop_side(crop, side, value, doc))}
              onOutputSide={(side, value) => setCrop(type_output_side(crop, side, value))}
              onLock={() => setCrop({ ...crop, locked: !crop.locked })}
              onReset={() => setCrop(reset_crop(crop, doc))}
              onCancel={() => setCrop(null)}
              onApply={apply_crop}
            />
          ) : (
            <StyleBar
              tool={style_tool}
              style={style}
              unit={unit}
              selected={selected_markup}
              spotlightDim={doc.spotlightDim}
              onChange={on_style}
              onDim={(dim) => change({ ...doc, spotlightDim: dim }, 'spotlight-dim')}
              onDelete={() => {
                if (selected) change(remove_annotation(doc, selected));
                setSelected(null);
              }}
            />
          )}
        </div>
        <div className="flex min-h-0 flex-1">
          {panel_open && crop === null && (
            <BackgroundPanel
              background={doc.background}
              presets={preset_list}
              preview={opened.preview}
              images={image_urls}
              onBackdrop={(backdrop) => choose_backdrop(backdrop, backdrop?.kind === 'color' ? 'background:background-color' : null)}
              onControl={background_control}
              onAutoBalance={(value) => doc.background && set_background({ ...doc.background, autoBalance: value })}
              onAspect={(aspect) => doc.background && set_background({ ...doc.background, aspect })}
              onPreset={(preset) => set_background({ ...preset.background })}
              onSavePreset={(preset_name) => {
                if (!doc.background) return;
                const saved = presets.save_background_preset(preset_name, doc.background);
                if (!saved.ok) setStatus({ tone: 'error', text: saved.message || 'Could not save the preset' });
              }}
              onDeletePreset={(id) => presets.delete_background_preset(id)}
              onAddImage={add_image}
            />
          )}
          <div ref={work_area} className="relative min-w-0 flex-1 overflow-auto bg-editor-ground" data-work-area>
            <div className="flex min-h-full min-w-full items-center justify-center p-8" style={{ width: 'max-content', height: 'max-content' }}>
              <EditorCanvas
                picture={opened.picture}
                document={doc}
                layout={layout}
                analysis={opened.analysis}
                backgroundPictures={picture_pictures}
                zoom={zoom}
                tool={tool}
                style={style}
                ids={ids}
                selected={selected}
                typing={typing}
                crop={crop === null ? null : { rect: crop.rect, ratio: crop_ratio(crop) }}
                dispatch={dispatch}
                onSelect={setSelected}
                onTyping={setTyping}
                onCrop={(rect) => setCrop((current) => (current === null ? current : drag_crop(current, rect)))}
              />
            </div>
          </div>
        </div>
        <EditorFooter
          chrome={chrome}
          zoom={zoom}
          onZoomIn={() => setZoomChoice(zoom_in(zoom))}
          onZoomOut={() => setZoomChoice(zoom_out(zoom))}
          onFit={() => setZoomChoice('fit')}
          onToggleZoom={() => setZoomChoice(zoom_choice === 'fit' ? 1 : 'fit')}
          image={{ width: layout.width, height: layout.height }}
          picture={doc.background ? { width: Math.round(output.width), height: Math.round(output.height) } : null}
          status={status}
          onCopyLink={(link) => void (props.copyLink ? props.copyLink(link) : navigator.clipboard.writeText(link)).catch((error: unknown) => setStatus({ tone: 'error', text: error_text(error) }))}
          onOpenLink={(link) => (props.openLink ? void props.openLink(link).catch((error: unknown) => setStatus({ tone: 'error', text: error_text(error) })) : window.open(link, '_blank', 'noopener'))}
        />
        {asking_close && (
          <Dialog open onOpenChange={(open) => !open && setAskingClose(false)}>
            <DialogContent className="max-w-md">
              <DialogHeader>
                <DialogTitle>Close the editor?</DialogTitle>
                <DialogDescription>{CLOSE_QUESTION}</DialogDescription>
              </DialogHeader>
              <DialogFooter>
                <Button variant="outline" onClick={() => setAskingClose(false)}>
                  Keep editing
                </Button>
                <Button
                  variant="danger"
                  onClick={() => {
                    setAskingClose(false);
                    props.actions.close?.();
                  }}
                >
                  Close
                </Button>
              </DialogFooter>
            </DialogContent>
          </Dialog>
        )}
      </div>
    </TooltipProvider>
  );
}
