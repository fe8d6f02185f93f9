import { Frame, ImageOff, ImageUp, Trash2, WandSparkles } from 'lucide-react';
import { type ReactNode, useRef, useState } from 'react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { SettingsGroup } from './settings_group';
import type { VideoSettingsModel } from './use_video_settings';
import { trash_question } from './video_settings_model';

const THUMBNAIL_TYPES = 'image/png,image/jpeg,image/webp';

/** Where the Details tab's thumbnails come from. */
export interface ThumbnailSources {
  /** The preview's frame now, as a JPEG; rejects while the preview has none. */
  readonly currentFrame: () => Promise<Blob>;
  /** A title card of the frame now with the given title, in the brand colour. */
  readonly titleCard: (title: string) => Promise<Blob>;
  /** The themed thumbnails in place of the plain title card, given the way to store a picture. */
  readonly themed: ((store: (picture: Blob) => Promise<string>) => ReactNode) | null;
  /** The address of the stored thumbnail, for its preview; null without one. */
  readonly stored: string | null;
}

export interface VideoSettingsDetailsProps {
  readonly model: VideoSettingsModel;
  readonly project: ProjectEntry;
  readonly thumbnails: ThumbnailSources;
}

/** The Details tab: the recording's own title, description and thumbnail, and its move to the Trash. */
export function VideoSettingsDetails({ model, project, thumbnails }: VideoSettingsDetailsProps) {
  const { state } = model;
  const [trashing, setTrashing] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const thumbnailBusy = state.busy === 'thumbnail';
  return (
    <>
      <SettingsGroup>
        <Field label="Title">
          <Input
            placeholder="Untitled video"
            value={state.title}
            onChange={(event) => model.setTitle(event.currentTarget.value)}
            onBlur={model.commitTitle}
            onKeyDown={(event) => event.key === 'Enter' && event.currentTarget.blur()}
            data-settings-title
          />
        </Field>
        <Field label="Description">
          <Textarea
            placeholder="Add context for viewers…"
            rows={4}
            value={state.description}
            onChange={(event) => model.setDescription(event.currentTarget.value)}
            onBlur={model.commitDescription}
          />
        </Field>
      </SettingsGroup>
      <SettingsGroup
        title="Thumbnail"
        description={`Use the current frame, your own artwork, or ${thumbnails.themed === null ? 'a generated title card' : 'a themed title card'}.`}
      >
        <div className="relative aspect-video overflow-hidden rounded-md border border-line bg-surface-sunken" data-settings-thumbnail>
          {thumbnails.stored !== null ? (
            <img src={thumbnails.stored} alt="Current thumbnail" className="size-full object-cover" />
          ) : (
            <span className="flex size-full flex-col items-center justify-center gap-1.5 text-xs text-fg-faint [&_svg]:size-5">
              <ImageOff />
              No thumbnail yet
            </span>
          )}
          {thumbnailBusy && (
            <span className="absolute inset-0 flex items-center justify-center bg-overlay text-white">
              <Spinner label="Updating the thumbnail" />
            </span>
          )}
        </div>
        <div className="flex flex-wrap gap-1.5">
          <Button size="sm" disabled={thumbnailBusy} onClick={() => model.applyThumbnail(thumbnails.currentFrame)}>
            <Frame />
            Current frame
          </Button>
          <Button size="sm" disabled={thumbnailBusy} onClick={() => picker.current?.click()}>
            <ImageUp />
            Upload
          </Button>
          {thumbnails.themed === null && (
            <Button size="sm" disabled={thumbnailBusy} onClick={() => model.applyThumbnail(() => thumbnails.titleCard(state.title))}>
              <WandSparkles />
              Generate title card
            </Button>
          )}
        </div>
        <input
          ref={picker}
          type="file"
          accept={THUMBNAIL_TYPES}
          className="hidden"
          aria-label="Thumbnail image"
          onChange={(event) => {
            const file = event.currentTarget.files?.[0];
            event.currentTarget.value = '';
            if (file !== undefined) model.applyThumbnail(() => Promise.resolve(file));
          }}
        />
      </SettingsGroup>
      {thumbnails.themed?.(model.storeThumbnail)}
      <SettingsGroup>
        <Button size="sm" className="self-start text-danger hover:text-danger" disabled={state.busy === 'delete'} onClick={() => setTrashing(true)}>
          <Trash2 />
          Move to Trash
        </Button>
      </SettingsGroup>
      {trashing && (
        <Dialog open onOpenChange={(open) => !open && setTrashing(false)}>
          <DialogContent data-trash-dialog>
            <DialogHeader>
              <DialogTitle>Move to Trash</DialogTitle>
              <DialogDescription>{trash_question(project.title, project.cloud !== null)}</DialogDescription>
            </DialogHeader>
            <DialogFooter>
              <Button onClick={() => setTrashing(false)}>Cancel</Button>
              <Button
                variant="danger"
                onClick={() => {
                  setTrashing(false);
                  model.moveToTrash();
                }}
              >
                Move to Trash
              </Button>
            </DialogFooter>
          </DialogContent>
        </Dialog>
      )}
    </>
  );
}
