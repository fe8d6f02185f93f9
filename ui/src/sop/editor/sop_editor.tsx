import { ListChecks } from 'lucide-react';
import { type ReactNode, useCallback, useMemo, useState } from 'react';
import { error_text } from '../../common/error_text';
import { guide_step_numbers } from '../../common/guide/guide_numbering';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import { type BlockFields, set_block_fields } from '../../common/guide/block_fields';
import type { GuideBlock, GuideDocument, StepBlock } from '../../common/guide/guide_types';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Input } from '../../common/ui/field';
import { toast } from '../../common/ui/toast';
import type { Listen } from '../../common/use_listen';
import { WindowBar } from '../../desktop/window_bar';
import { ConflictBanner, type ConflictWords } from './conflict_banner';
import type { BlurActions } from './blur_chips';
import { type AppliedEdit, editor_image_actions } from './editor_image_actions';
import type { EditorImages } from './editor_images';
import {
  BLUR_FAILED,
  blur_notice,
  delete_question,
  NO_PRIVATE_TEXT,
  NO_STEPS,
  SCREENSHOT_NOT_OPENED,
  SCREENSHOT_NOT_SAVED,
  SCREENSHOT_UPDATED,
  STATUS_WORDS,
  TEXT_NOT_READ,
} from './editor_texts';
import type { ExternalChange, LatestGuide, SopEditorBackend, SopEditorHandle, UploadedImage } from './sop_editor_backend';
import type { BlockPlace } from './block_controls';
import { CalloutCard } from './callout_card';
import { HeaderCard } from './header_card';
import { ImageBlockCard } from './image_block_card';
import { StepCard } from './step_card';
import { TextBlockCard } from './text_block_card';
import { delete_block, move_block, picture_of_block, set_category, set_description, set_step_text, set_title, use_captured_text } from '../../common/guide/step_edits';
import { useGuideEditSession } from './use_guide_edit_session';
import { VideoSection } from './video_section';

/** What the screenshot editor shows over the guide, drawn by the roof from the screenshots feature. */
export interface AnnotatorProps {
  readonly picture: Blob;
  readonly initialDocument: unknown;
  readonly title: string;
  readonly doneLabel: string;
  readonly onApply: (edit: AppliedEdit) => Promise<void>;
  readonly onClose: () => void;
}

/** The screenshots feature's tools the editor draws with: its renderer and its editor. */
export interface PictureTools {
  /** An annotation document drawn onto a picture, as PNG. */
  readonly render: (picture: Blob, annotations: unknown) => Promise<RenderedPicture>;
  readonly annotator: (props: AnnotatorProps) => ReactNode;
}

export interface SopEditorProps {
  readonly screen: string;
  readonly initial: LatestGuide;
  readonly backend: SopEditorBackend;
  /** Where each image is shown from; null when it has none. */
  readonly imageAddress: (assetId: string) => string | null;
  /** The bytes of one image, for blurring, annotating and reading its text. */
  readonly loadImage: (assetId: string) => Promise<Blob>;
  readonly pictures: PictureTools;
  /** The words of the status once everything is saved ("Saved on this computer"). */
  readonly savedText: string;
  readonly categories?: readonly string[];
  readonly toolbarStart?: (handle: SopEditorHandle) => ReactNode;
  readonly toolbarEnd?: (handle: SopEditorHandle) => ReactNode;
  /** Shown over the steps, under the editor's own banner. */
  readonly banner?: (handle: SopEditorHandle) => ReactNode;
  readonly footer?: ReactNode;
  readonly changes?: Listen<[ExternalChange]>;
  readonly onGone: () => void;
  readonly onImageUploaded?: (image: UploadedImage) => void;
  /** The account's videos the guide can show (the guide proxy's list); without it the videos are only shown. */
  readonly videoChoices?: () => Promise<unknown>;
  /** The web application's address, for the videos' share addresses. */
  readonly webUrl?: string | null;
  /** The banner's words when someone else changed the guide: an agent's (by default) or the web's. */
  readonly conflictWords?: ConflictWords;
}

interface OpenScreenshot {
  readonly stepId: string;
  readonly number: number;
  readonly picture: Blob;
  readonly annotations: unknown;
}

/**
 * The guide editor: the title, the steps with their texts, order, descriptions and screenshots,
 * the texts, callouts, headers and images between them, each edited, moved and deleted in place,
 * saved through its backend 600 ms after the last edit, with the conflict banner when someone
 * else saved first. The screens around it fill its toolbar and banner.
 */
export function SopEditor(props: SopEditorProps) {
  const { backend, initial, changes, onGone, pictures, loadImage } = props;
  const { onImageUploaded } = props;
  // The screen learns each upload's address, so it can show the new image.
  const recordingBackend = useMemo<SopEditorBackend>(
    () => ({
      ...backend,
      uploadImage: async (picture, upload) => {
        const image = await backend.uploadImage(picture, upload);
        onImageUploaded?.(image);
        return image;
      },
    }),
    [backend, onImageUploaded],
  );
  const { session, state } = useGuideEditSession({ backend: recordingBackend, initial, changes, onGone });
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [screenshot, setScreenshot] = useState<OpenScreenshot | null>(null);
  const images = useMemo<EditorImages>(() => ({ read: loadImage, upload: recordingBackend.uploadImage, render: pictures.render }), [loadImage, recordingBackend, pictures]);
  const actions = useMemo(() => editor_image_actions(session, images, recordingBackend.recognizeText), [session, images, recordingBackend]);
  const flush = useCallback(() => session.flush(), [session]);
  const getRevision = useCallback(() => session.revision(), [session]);
  const remove = useCallback((run: () => Promise<unknown>) => session.remove(run), [session]);
  const edit = useCallback((change: (document: GuideDocument) => GuideDocument) => session.edit(change), [session]);

  const document = state.document;
  if (document === null) return <div className="h-full bg-canvas" data-screen={props.screen} />;
  const handle: SopEditorHandle = { doc: document, flush, getRevision, remove, edit };
  const numbers = guide_step_numbers(document);
  const steps = document.blocks.filter((b): b is StepBlock => b.kind === 'step');
  const suggestionCount = document.blocks.reduce((sum, b) => sum + (picture_of_block(b)?.suggestedRedactions?.length ?? 0), 0);
  const failing = (text: string) => (error: unknown) => void toast.error(text, { description: error_text(error, '') || undefined });
  // The chips under a step's screenshot and under an image block's picture act alike.
  const blurs_of = (blockId: string): BlurActions => ({
    blur: (chosen) => void actions.blur(blockId, chosen).catch(failing(BLUR_FAILED)),
    dismiss: (suggestion) => actions.dismiss(blockId, suggestion),
    undoBlur: (markId) => void actions.undo(blockId, markId).catch(failing(BLUR_FAILED)),
  });
  const status = state.status === 'saved' ? props.savedText : STATUS_WORDS[state.status];

  const open_screenshot = async (step: StepBlock) => {
    const image = step.image;
    if (image === undefined) return;
    try {
      const picture = await images.read(image.sourceAssetId ?? image.assetId);
      session.set_editing_screenshot(step.id);
      setScreenshot({ stepId: step.id, number: numbers.get(step.id) ?? 0, picture, annotations: image.annotations ?? null });
    } catch {
      toast.error(SCREENSHOT_NOT_OPENED);
    }
  };
  const close_screenshot = () => {
    setScreenshot(null);
    session.set_editing_screenshot(null);
  };
  const find_private_text = (stepId: string) =>
    void actions.find_private_text(stepId).then((count) => {
      if (count === 0) toast(NO_PRIVATE_TEXT);
    }, failing(TEXT_NOT_READ));

  // The videos have their own section above; every other block is drawn in its place.
  const shown = document.blocks.filter((block): block is Exclude<GuideBlock, { kind: 'video' }> => block.kind !== 'video');
  const first = shown[0]?.id;
  const last = shown.at(-1)?.id;
  const listId = `${props.screen}-categories`;
  return (
    <div className="flex h-full flex-col bg-canvas" data-screen={props.screen}>
      <WindowBar
        title={
          <span className="flex min-w-0 items-center gap-2">
            {props.toolbarStart?.(handle)}
            <Input
              aria-label="SOP title"
              value={document.title}
              className="h-8 max-w-xl border-transparent bg-transparent text-base font-semibold shadow-none hover:border-line"
              onChange={(event) => session.edit((d) => set_title(d, event.target.value))}
            />
          </span>
        }
        actions={
          <div className="flex shrink-0 items-center gap-1">
            <span className="mr-2 text-sm text-fg-subtle" data-save-status={state.status}>
              {status}
            </span>
            {props.toolbarEnd?.(handle)}
          </div>
        }
      />
      <main className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-3xl flex-col gap-4 px-6 py-6">
          <ConflictBanner state={state} words={props.conflictWords} onLoadLatest={() => void session.load_latest()} onKeepMine={() => void session.keep_mine()} />
          {props.banner?.(handle)}
          {props.categories !== undefined && (
            <label className="flex items-center gap-3 text-sm text-fg-muted">
              <span className="shrink-0">Category</span>
              <Input
                list={listId}
                value={document.category}
                placeholder="No category"
                className="h-8 max-w-xs"
                onChange={(event) => session.edit((d) => set_category(d, event.target.value))}
              />
              <datalist id={listId}>
                {props.categories.map((category) => (
                  <option key={category} value={category} />
                ))}
              </datalist>
            </label>
          )}
          <VideoSection document={document} edit={(change) => session.edit(change)} videoChoices={props.videoChoices} webUrl={props.webUrl ?? null} />
          {suggestionCount > 0 && <p className="rounded-lg bg-surface-sunken px-4 py-2 text-sm text-fg-muted">{blur_notice(suggestionCount)}</p>}
          {steps.length === 0 && <EmptyState icon={<ListChecks />} title={NO_STEPS} />}
          {shown.length > 0 && (
            <ol className="flex flex-col gap-4">
              {shown.map((block) => {
                const place: BlockPlace = {
                  isFirst: block.id === first,
                  isLast: block.id === last,
                  move: (by) => session.edit((d) => move_block(d, block.id, by)),
                  remove: () => setConfirmation({ ...delete_question(block.kind, numbers.get(block.id) ?? 0), run: () => session.edit((d) => delete_block(d, block.id)) }),
                };
                const change = (fields: BlockFields) => session.edit((d) => set_block_fields(d, block.id, fields));
                switch (block.kind) {
                  case 'callout':
                    return <CalloutCard key={block.id} block={block} place={place} change={change} />;
                  case 'text':
                    return <TextBlockCard key={block.id} block={block} place={place} change={change} />;
                  case 'header':
                    return <HeaderCard key={block.id} block={block} place={place} change={change} />;
                  case 'image':
                    return (
                      <ImageBlockCard
                        key={block.id}
                        block={block}
                        address={props.imageAddress(block.image.assetId)}
                        busy={state.busyStep === block.id}
                        blurs={blurs_of(block.id)}
                        place={place}
                        change={change}
                      />
                    );
                  case 'step':
                    break;
                }
                const step = block;
                const n = numbers.get(step.id) ?? 0;
                return (
                  <StepCard
                    key={step.id}
                    step={step}
                    number={n}
                    place={place}
                    busy={state.busyStep === step.id}
                    imageAddress={step.image === undefined ? null : props.imageAddress(step.image.assetId)}
                    actions={{
                      commitText: (text) => session.edit((d) => set_step_text(d, step.id, text)),
                      useCapturedText: () => session.edit((d) => use_captured_text(d, step.id)),
                      commitDescription: (text) => session.edit((d) => set_description(d, step.id, text)),
                      ...blurs_of(step.id),
                      annotate: () => void open_screenshot(step),
                      findPrivateText: () => find_private_text(step.id),
                    }}
                  />
                );
              })}
            </ol>
          )}
          {props.footer}
        </div>
      </main>
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
      {screenshot !== null &&
        pictures.annotator({
          picture: screenshot.picture,
          initialDocument: screenshot.annotations,
          title: `Step ${screenshot.number} screenshot`,
          doneLabel: 'Apply to step',
          onApply: async (edit) => {
            try {
              await actions.apply(screenshot.stepId, edit);
            } catch {
              toast.error(SCREENSHOT_NOT_SAVED);
              return;
            }
            close_screenshot();
            toast.success(SCREENSHOT_UPDATED);
          },
          onClose: close_screenshot,
        })}
    </div>
  );
}
