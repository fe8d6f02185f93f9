export * from '../../common/guide/read_guide_image';
