import { Download, FolderOpen, ListChecks, Trash2 } from 'lucide-react';
import { type ReactNode, useMemo, useState } from 'react';
import { CopyIdButton } from '../../common/copy_id_button';
import { error_text } from '../../common/error_text';
import { PLACES } from '../../common/platform_names';
import { Button } from '../../common/ui/button';
import { type Confirmation, ConfirmDialog } from '../../common/ui/confirm_dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { file_url } from '../../desktop/file_url';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { WindowBar } from '../../desktop/window_bar';
import { is_record } from '../../common/guide/capture_event';
import type { RenderedPicture } from '../../common/guide/guide_image_services';
import { guide_step_numbers } from '../../common/guide/guide_numbering';
import type { StepBlock } from '../../common/guide/guide_types';
import { type AppliedEdit, review_image_actions } from './review_image_actions';
import type { ReviewImages } from './review_images';
import { ReviewBanner } from './review_banner';
import {
  BACK_TO_LIBRARY,
  BLUR_FAILED,
  blur_notice,
  capture_footer,
  type CaptureFacts,
  DELETE_CONFIRM,
  NO_STEPS,
  SCREENSHOT_NOT_OPENED,
  SCREENSHOT_NOT_SAVED,
  SCREENSHOT_UPDATED,
  STATUS_TEXT,
} from './review_texts';
import { draft_uid, SopExportDialog } from './sop_export_dialog';
import { StepCard } from './step_card';
import { delete_block, move_block, set_description, set_step_text, set_title, use_captured_text } from '../../common/guide/step_edits';
import { useReviewSession } from './use_review_session';

/** What the screenshot editor shows over the review, drawn by the roof from the screenshots feature. */
export interface AnnotatorProps {
  readonly picture: Blob;
  readonly initialDocument: unknown;
  readonly title: string;
  readonly doneLabel: string;
  readonly onApply: (edit: AppliedEdit) => Promise<void>;
  readonly onClose: () => void;
}

export interface SopDraftEditorProps {
  readonly draftId: string;
  /** The screenshot editor's renderer: an annotation document drawn onto a picture, as PNG. */
  readonly render: (picture: Blob, annotations: unknown) => Promise<RenderedPicture>;
  readonly annotator: (props: AnnotatorProps) => ReactNode;
}

function capture_facts(capture: unknown): CaptureFacts {
  const info = is_record(capture) && is_record(capture.capture) ? capture.capture : {};
  const latency = is_record(info.latency) ? info.latency : {};
  return {
    accessibility: info.accessibility === true,
    typing: info.typing === true,
    savedP50: typeof latency.savedP50 === 'number' ? latency.savedP50 : null,
  };
}

interface OpenScreenshot {
  readonly stepId: string;
  readonly number: number;
  readonly picture: Blob;
  readonly annotations: unknown;
}

/** The SOP review: one captured draft corrected, blurred and saved with revisions on this computer. */
export function SopDraftEditor({ draftId, render, annotator }: SopDraftEditorProps) {
  const { desktop_api, bridge } = useWindowServices();
  const navigate = useNavigate();
  const { session, state, openError, opened } = useReviewSession(draftId);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [screenshot, setScreenshot] = useState<OpenScreenshot | null>(null);
  const [exporting, setExporting] = useState(false);
  const images = useMemo<ReviewImages>(
    () => ({
      read: async (assetId) => new Blob([(await desktop_api.readSopAsset(draftId, assetId)) as Uint8Array<ArrayBuffer>], { type: 'image/png' }),
      write: (assetId, picture) => desktop_api.writeSopAsset(draftId, assetId, picture),
      render,
    }),
    [desktop_api, draftId, render],
  );
  const actions = useMemo(() => review_image_actions(session, images), [session, images]);

  if (openError !== null) {
    return (
      <div className="flex h-full flex-col bg-canvas" data-screen="sop">
        <WindowBar title="SOP" />
        <div className="flex flex-1 items-center justify-center p-8">
          <EmptyState
            icon={<ListChecks />}
            title={openError}
            action={<Button onClick={() => navigate({ name: 'sops' })}>{BACK_TO_LIBRARY}</Button>}
          />
        </div>
      </div>
    );
  }
  const document = state.document;
  const draft = session.draft;
  if (!opened || document === null || draft === null) {
    return (
      <div className="flex h-full items-center justify-center bg-canvas" data-screen="sop">
        <Spinner size="lg" label="Opening the SOP" />
      </div>
    );
  }

  const numbers = guide_step_numbers(document);
  const steps = document.blocks.filter((b): b is StepBlock => b.kind === 'step');
  const suggestionCount = steps.reduce((sum, s) => sum + (s.image?.suggestedRedactions?.length ?? 0), 0);
  const address = (assetId: string) => file_url(bridge, `${draft.assetsDir}/${assetId}.png`);
  const failing = (text: string) => (error: unknown) => void toast.error(text, { description: error_text(error, '') || undefined });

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

  const first = document.blocks[0]?.id;
  const last = document.blocks.at(-1)?.id;
  return (
    <div className="flex h-full flex-col bg-canvas" data-screen="sop">
      <WindowBar
        title={
          <Input
            aria-label="SOP title"
            value={document.title}
            className="h-8 max-w-xl border-transparent bg-transparent text-base font-semibold shadow-none hover:border-line"
            onChange={(event) => session.edit((d) => set_title(d, event.target.value))}
          />
        }
        actions={
          <div className="flex shrink-0 items-center gap-1">
            <span className="mr-2 text-sm text-fg-subtle" data-save-status={state.status}>
              {STATUS_TEXT[state.status]}
            </span>
            <CopyIdButton target={{ kind: 'guide', id: draftId, local: true }} label="Copy guide ID for AI agents" write={(text) => desktop_api.copyText(text)} />
            <Button variant="ghost" size="sm" onClick={() => setExporting(true)}>
              <Download /> Export
            </Button>
            <Button variant="ghost" size="sm" onClick={() => void desktop_api.revealPath(draft.dir).catch((error: unknown) => toast.error(error_text(error)))}>
              <FolderOpen /> {PLACES.show_in_folder}
            </Button>
            <Button
              variant="ghost"
              size="icon-sm"
              title="Delete this SOP"
              aria-label="Delete"
              onClick={() => setConfirmation({ text: DELETE_CONFIRM, confirm: 'Delete', run: () => void session.remove() })}
            >
              <Trash2 />
            </Button>
          </div>
        }
      />
      <main className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-3xl flex-col gap-4 px-6 py-6">
          <ReviewBanner state={state} onLoadLatest={() => void session.load_latest()} onKeepMine={() => void session.keep_mine()} />
          {suggestionCount > 0 && <p className="rounded-lg bg-surface-sunken px-4 py-2 text-sm text-fg-muted">{blur_notice(suggestionCount)}</p>}
          {steps.length === 0 ? (
            <EmptyState icon={<ListChecks />} title={NO_STEPS} />
          ) : (
            <ol className="flex flex-col gap-4">
              {steps.map((step) => {
                const n = numbers.get(step.id) ?? 0;
                return (
                  <StepCard
                    key={step.id}
                    step={step}
                    number={n}
                    isFirst={step.id === first}
                    isLast={step.id === last}
                    busy={state.busyStep === step.id}
                    imageAddress={step.image === undefined ? null : address(step.image.assetId)}
                    actions={{
                      commitText: (text) => session.edit((d) => set_step_text(d, step.id, text)),
                      useCapturedText: () => session.edit((d) => use_captured_text(d, step.id)),
                      commitDescription: (text) => session.edit((d) => set_description(d, step.id, text)),
                      move: (by) => session.edit((d) => move_block(d, step.id, by)),
                      remove: () =>
                        setConfirmation({
                          text: `Delete step ${n}? Its screenshot is removed from ${PLACES.this_computer}.`,
                          confirm: 'Delete step',
                          run: () => session.edit((d) => delete_block(d, step.id)),
                        }),
                      blur: (chosen) => void actions.blur(step.id, chosen).catch(failing(BLUR_FAILED)),
                      dismiss: (suggestion) => actions.dismiss(step.id, suggestion),
                      undoBlur: (markId) => void actions.undo(step.id, markId).catch(failing(BLUR_FAILED)),
                      annotate: () => void open_screenshot(step),
                    }}
                  />
                );
              })}
            </ol>
          )}
          <p className="pt-2 text-center text-xs text-fg-subtle">{capture_footer(capture_facts(draft.capture))}</p>
        </div>
      </main>
      {exporting && (
        <SopExportDialog
          document={document}
          facts={{ uid: draft_uid(draftId), revision: state.baseRevision, publishedVersion: null }}
          loadImage={(assetId) => images.read(assetId)}
          save={(file, fileName) => desktop_api.saveExportFile(file, fileName)}
          onClose={() => setExporting(false)}
        />
      )}
      {confirmation !== null && <ConfirmDialog confirmation={confirmation} onClose={() => setConfirmation(null)} />}
      {screenshot !== null &&
        annotator({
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
