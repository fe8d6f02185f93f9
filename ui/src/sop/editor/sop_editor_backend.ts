import type { GuideDocument } from '../../common/guide/guide_types';

/** A save's answer: the new revision, or refused because the guide changed elsewhere since it was read. */
export type SaveOutcome = { readonly status: 'saved'; readonly revision: number } | { readonly status: 'conflict' };

/** The guide as its store holds it now. `unsaved` when the document was built rather than read (a fresh capture). */
export interface LatestGuide {
  readonly document: GuideDocument;
  readonly revision: number;
  readonly assetUrls?: Readonly<Record<string, string>>;
  readonly unsaved?: boolean;
}

/** What an uploaded picture is for, and what a store needs to name it. */
export interface ImageUpload {
  readonly width: number;
  readonly height: number;
  readonly role: 'image' | 'source';
  /** The picture it was drawn from, and the document it goes into: a local store derives its id from them. */
  readonly sourceAssetId: string;
  readonly document: GuideDocument;
}

export interface UploadedImage {
  readonly assetId: string;
  readonly url?: string;
}

/** One line of recognised text, its box in the picture's pixels. */
export interface RecognizedLine {
  readonly text: string;
  readonly rect: { readonly x: number; readonly y: number; readonly width: number; readonly height: number };
}

/**
 * Where the guide editor keeps a guide: the draft store on this computer, or the cloud guide's
 * functions. Every method rejects with the sentence to show.
 */
export interface SopEditorBackend {
  save(document: unknown, expectedRevision: number, force: boolean): Promise<SaveOutcome>;
  loadLatest(): Promise<LatestGuide>;
  uploadImage(picture: Blob, upload: ImageUpload): Promise<UploadedImage>;
  recognizeText(picture: Blob): Promise<readonly RecognizedLine[]>;
}

/** What the editor hands its toolbar: the document as it stands, a save of pending edits now, and its revision. */
export interface SopEditorHandle {
  readonly doc: GuideDocument;
  readonly flush: () => Promise<void>;
  readonly getRevision: () => number;
  /** One change of the document, saved as every edit is (an imported draft replacing it). */
  readonly edit: (change: (document: GuideDocument) => GuideDocument) => void;
  /** Runs `remove` (moving the guide away) with saving stopped; resolves true once it is gone, else shows the guide again. */
  readonly remove: (remove: () => Promise<unknown>) => Promise<boolean>;
}

/** A change to the same guide saved by someone else (an AI agent), as its store announces it. */
export interface ExternalChange {
  readonly deleted: boolean;
  readonly revision: number;
  readonly summary: string;
}
